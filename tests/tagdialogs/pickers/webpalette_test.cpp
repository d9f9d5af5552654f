#include "foundation/tags/tagcolor.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/pickers/formcolor.h"
#include "tagdialogs/pickers/webpalette.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace {

constexpr TColor Web(std::uint32_t rrggbb)
{
    return RGBToTColor(int(rrggbb >> 16), int(rrggbb >> 8), int(rrggbb));
}

std::string Hex(TColor c)
{
    char buf[16];
    const std::uint32_t v = TColorBits(c);
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    return buf;
}

// A palette cell given as it is seen in the image: view column 0..18, view row
// 0..11 (rows 6..11 are the lower band).
struct CellCase {
    const char* name;
    int column;
    int row;
    int index;
    std::uint32_t rrggbb;
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

class WebPaletteCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(WebPaletteCells, ColourIndexAndPixels)
{
    const CellCase& c = GetParam();
    EXPECT_EQ(webpalette::ViewCellIndex(c.column, c.row), c.index);
    EXPECT_EQ(Hex(webpalette::IndexColor(c.index)), Hex(Web(c.rrggbb)));

    // The cell under a point inside it, and the painted cell: border black at
    // x+1 and x+11, colour inside, white gap at x+0.
    const QPoint o = webpalette::ViewCellOrigin(c.column, c.row);
    EXPECT_EQ(webpalette::ViewCellAt(o + QPoint(6, 6)), QPoint(c.column, c.row));
    static const QImage image = webpalette::PaintPalette();
    EXPECT_EQ(image.pixelColor(o + QPoint(0, 0)), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(o + QPoint(1, 1)), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(o + QPoint(11, 6)), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(o + QPoint(6, 11)), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(o + QPoint(2, 2)), ColorToQColor(Web(c.rrggbb)));
    EXPECT_EQ(image.pixelColor(o + QPoint(10, 10)), ColorToQColor(Web(c.rrggbb)));
}

INSTANTIATE_TEST_SUITE_P(Table, WebPaletteCells,
    ::testing::Values(
        // Upper band: the greys, the first and last web columns.
        CellCase { "upper_top_left_white", 0, 0, 0, 0xFFFFFF },
        CellCase { "grey_row1", 0, 1, 1, 0xCCCCCC },
        CellCase { "grey_row4", 0, 4, 4, 0x333333 },
        CellCase { "upper_bottom_left_black", 0, 5, 5, 0x000000 },
        CellCase { "col1_top", 1, 0, 6, 0xFFFFFF },
        CellCase { "col1_bottom", 1, 5, 11, 0xFFFF00 },
        CellCase { "col6_last_of_red_ff", 6, 0, 36, 0xFF00FF },
        CellCase { "col7_first_of_red_cc", 7, 0, 42, 0xCCFFFF },
        CellCase { "col12_last_of_red_cc", 12, 3, 75, 0xCC0066 },
        CellCase { "col13_first_of_red_99", 13, 2, 80, 0x99FF99 },
        CellCase { "upper_top_right", 18, 0, 108, 0x9900FF },
        CellCase { "upper_bottom_right", 18, 5, 113, 0x990000 },
        // Lower band (view rows 6..11) starts at x 0 with column 19.
        CellCase { "lower_top_left_red", 0, 6, 114, 0xFF0000 },
        CellCase { "col19_green", 0, 7, 115, 0x00FF00 },
        CellCase { "col19_blue", 0, 8, 116, 0x0000FF },
        CellCase { "col19_yellow", 0, 9, 117, 0xFFFF00 },
        CellCase { "col19_fuchsia", 0, 10, 118, 0xFF00FF },
        CellCase { "lower_bottom_left_aqua", 0, 11, 119, 0x00FFFF },
        CellCase { "col20_first_of_red_66", 1, 6, 120, 0x66FFFF },
        CellCase { "col25_last_of_red_66", 6, 11, 155, 0x660000 },
        CellCase { "col26_first_of_red_33", 7, 6, 156, 0x33FFFF },
        CellCase { "col32_first_of_red_00", 13, 6, 192, 0x00FFFF },
        CellCase { "lower_top_right", 18, 6, 222, 0x0000FF },
        CellCase { "lower_bottom_right_black", 18, 11, 227, 0x000000 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WebPalette, EveryWebSafeColourOnceBesideTheGreysAndPrimaries)
{
    std::set<std::uint32_t> web;
    for (int column = 0; column < webpalette::kColumns; ++column) {
        if (column == 0 || column == webpalette::kBandColumns)
            continue;
        for (int row = 0; row < webpalette::kRows; ++row) {
            const TColor c = webpalette::CellColor(column, row);
            EXPECT_EQ(SnapWebSafeColor(c), c) << column << "," << row;
            web.insert(TColorBits(c));
        }
    }
    EXPECT_EQ(web.size(), 216u);
}

TEST(WebPalette, PointsOutsideArePinnedToTheEdgeCells)
{
    EXPECT_EQ(webpalette::ViewCellAt(QPoint(300, 200)), QPoint(18, 11));
    EXPECT_EQ(webpalette::ViewCellAt(QPoint(-5, -5)), QPoint(0, 0));
    EXPECT_EQ(webpalette::ViewCellAt(QPoint(227, 143)), QPoint(18, 11));
    EXPECT_EQ(webpalette::ViewCellAt(QPoint(12, 72)), QPoint(1, 6));
    EXPECT_EQ(webpalette::ViewCellAt(QPoint(11, 71)), QPoint(0, 5));
}

// The mouse over the palette: the hot cell gets a red frame, the one before
// it white again, and the page shows the cell's colour without snapping.
TEST(WebPaletteGallery, HoverFramesTheCellAndShowsItsColour)
{
    TFormColor form;
    form.CheckBoxWebColor->setChecked(true);
    form.PageControl->setCurrentWidget(form.TabWebSafe);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    QTest::mouseMove(form.ImageSafe, QPoint(3, 75)); // lower band, x 0: first row
    // (On a real display the pointer moves and the event comes back later.)
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.HotRow == 6; }, 1000));
    EXPECT_EQ(form.HotColumn, 0);
    EXPECT_EQ(form.HotRow, 6);
    EXPECT_EQ(form.PanelColorName->text(), QStringLiteral("#FF0000"));
    const QImage& image = form.ImageSafe->Image();
    EXPECT_EQ(image.pixelColor(0, 72), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(12, 84), QColor(Qt::red));

    QTest::mouseMove(form.ImageSafe, QPoint(5, 140)); // sixth row of the lower band
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.HotRow == 11; }, 1000));
    EXPECT_EQ(form.HotRow, 11);
    EXPECT_EQ(form.PanelColorName->text(), QStringLiteral("#00FFFF"));
    EXPECT_EQ(form.ImageSafe->Image().pixelColor(0, 72), QColor(Qt::white));
    EXPECT_EQ(form.ImageSafe->Image().pixelColor(0, 132), QColor(Qt::red));

    // A click answers the text the page shows.
    QTest::mouseClick(form.ImageSafe, Qt::LeftButton, {}, QPoint(220, 2)); // column 18, row 0
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(cp932::toUtf8(form.ResultText.view()), "#9900FF");
}

} // namespace

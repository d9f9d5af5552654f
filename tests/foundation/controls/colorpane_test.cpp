/*
 * Drives a real TColorPane in a shown window with synthetic keys and mouse events, and checks
 * where its palette opens, which cell is hot and when the colour changes. The colour set
 * beforehand decides the hot cell at opening, and keys or the mouse move it from there. Keys are
 * sent to the pane, which keeps the focus while the palette is open. Choosing a cell, Escape, a
 * press outside or a lost focus must each close the palette, and only a choice of a different
 * colour may fire OnChange.
 */
#include "foundation/controls/colorpane.h"
#include "tests/foundation/controls/casename.h"
#include "tests/foundation/controls/uitest.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

namespace {

// The shifts leave higher bits in the second and third arguments, for instance 0xFF99 as the green
// of 0xFF9900, so this relies on RGBToTColor taking the low byte of each.
constexpr TColor Web(std::uint32_t rrggbb)
{
    return RGBToTColor(int(rrggbb >> 16), int(rrggbb >> 8), int(rrggbb));
}

// A dialog-like window with a pane, an edit and a button beside it.
class ColorPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(400, 300);
        pane = new TColorPane(window.get());
        pane->setGeometry(200, 20, 16, 16);
        edit = new QLineEdit(window.get());
        edit->setGeometry(10, 250, 100, 24);
        button = new QPushButton(QStringLiteral("OK"), window.get());
        button->setGeometry(300, 250, 80, 24);
        window->show();
        // A fatal failure here makes GoogleTest skip the test body. The window must be on screen
        // and active before the pane can really take the focus, which the key tests need.
        ASSERT_TRUE(uitest::waitForExposed(window.get()));
        window->activateWindow();
        pane->setFocus();
    }
    // Takes the child widgets with it, as the raw pointers below own nothing. A pane that a test
    // has already deleted has left the window's list of children and is not freed twice.
    void TearDown() override { window.reset(); }

    TColorPaneFloatWindow* palette() const { return pane->FloatWindow(); }
    // The centre of a palette cell, in the palette's coordinates.
    static QPoint cellCentre(int column, int row)
    {
        // The column is ignored for this row, so any column yields the same point.
        if (row == TColorPaneFloatWindow::kOtherRow)
            return TColorPaneFloatWindow::MarkRect(0, row).center();
        // The grid starts 7 pixels in and has cells 18 pixels square. Cell (3, 1) gives 7 + 54 + 9
        // = 70 across and 7 + 18 + 9 = 34 down.
        return QPoint(7 + column * 18 + 9, 7 + row * 18 + 9);
    }
    // Mouse events on the open palette enter through its window; the pane's
    // mouse grab decides who gets them.
    void paletteMove(QPoint p) { uitest::windowMouse(QEvent::MouseMove, palette(), Qt::NoButton, p); }
    void palettePress(QPoint p) { uitest::windowMouse(QEvent::MouseButtonPress, palette(), Qt::LeftButton, p); }
    void paletteRelease(QPoint p) { uitest::windowMouse(QEvent::MouseButtonRelease, palette(), Qt::LeftButton, p); }
    void paneClick()
    {
        uitest::windowMouse(QEvent::MouseButtonPress, pane, Qt::LeftButton, QPoint(8, 8));
        uitest::windowMouse(QEvent::MouseButtonRelease, pane, Qt::LeftButton, QPoint(8, 8));
    }

    std::unique_ptr<QWidget> window;
    TColorPane* pane = nullptr;
    QLineEdit* edit = nullptr;
    QPushButton* button = nullptr;
};

// ------------------------------------------------------- hot cell at open

struct HotCase {
    const char* name;
    TColor color;
    int column, row;
};
void PrintTo(const HotCase& c, std::ostream* os) { *os << c.name; }

class ColorPaneHotCell : public ColorPaneTest, public ::testing::WithParamInterface<HotCase> {};

TEST_P(ColorPaneHotCell, OpensOnTheCurrentColour)
{
    const HotCase& c = GetParam();
    pane->SetColor(c.color);
    uitest::keyClick(pane, Qt::Key_Return);
    ASSERT_TRUE(pane->IsOpen());
    EXPECT_EQ(palette()->HotColumn(), c.column);
    EXPECT_EQ(palette()->HotRow(), c.row);
    EXPECT_TRUE(palette()->IsMarked());
    EXPECT_FALSE(palette()->IsPressed());
}

// The grid is 8 columns by 5 rows, and row 5 is the button for other colours below it. The palette
// starts there, in column 0, for a colour the grid does not hold and for clBtnFace and clNone.
INSTANTIATE_TEST_SUITE_P(Table, ColorPaneHotCell, ::testing::Values(
    HotCase{"black_first_cell", Web(0x000000), 0, 0},
    HotCase{"red_row_2", Web(0xFF0000), 0, 2},
    HotCase{"navy_row_0_col_5", Web(0x000080), 5, 0},
    HotCase{"silver_row_3_col_7", Web(0xC0C0C0), 7, 3},
    HotCase{"white_last_cell", clWhite, 7, 4},
    HotCase{"colour_not_in_palette", Web(0x123456), 0, 5},
    HotCase{"system_colour", clBtnFace, 0, 5},
    HotCase{"no_colour", clNone, 0, 5}), casename::ByName());

// ---------------------------------------------------------- keyboard wrap

struct KeyCase {
    const char* name;
    TColor color;             // decides the start cell
    std::vector<Qt::Key> keys;
    int column, row;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class ColorPaneKeys : public ColorPaneTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ColorPaneKeys, MoveAndWrap)
{
    const KeyCase& c = GetParam();
    pane->SetColor(c.color);
    uitest::keyClick(pane, Qt::Key_Space);
    ASSERT_TRUE(pane->IsOpen());
    for (Qt::Key k : c.keys)
        uitest::keyClick(pane, k);
    ASSERT_TRUE(pane->IsOpen());
    EXPECT_EQ(palette()->HotColumn(), c.column);
    EXPECT_EQ(palette()->HotRow(), c.row);
}

// Columns wrap within their row and rows wrap through row 5, each leaving the other number alone.
// The last case opens at (0, 5); Right goes to (1, 5), as the column also moves on the button row,
// and Down then wraps to (1, 0).
INSTANTIATE_TEST_SUITE_P(Table, ColorPaneKeys, ::testing::Values(
    KeyCase{"down_from_row_4_reaches_other_color", Web(0xCCFFFF), {Qt::Key_Down}, 4, 5},
    KeyCase{"down_again_wraps_to_row_0_keeping_column", Web(0xCCFFFF), {Qt::Key_Down, Qt::Key_Down}, 4, 0},
    KeyCase{"up_from_row_0_wraps_to_other_color", Web(0x993300), {Qt::Key_Up}, 1, 5},
    KeyCase{"right_from_column_7_wraps_to_0", Web(0x333333), {Qt::Key_Right}, 0, 0},
    KeyCase{"left_from_column_0_wraps_to_7", Web(0x800000), {Qt::Key_Left}, 7, 1},
    KeyCase{"other_color_start_moves_in_column_0", Web(0x123456), {Qt::Key_Right, Qt::Key_Down}, 1, 0}),
    casename::ByName());

// ------------------------------------------------------------- choosing

TEST_F(ColorPaneTest, KeyboardChoiceSetsTheColourAndFiresOnChange)
{
    pane->SetColor(Web(0xFF0000)); // (0, 2)
    // Connected after SetColor, as the step from white to red fires OnChange itself.
    uitest::SignalCounter changes(pane, &TColorPane::OnChange);
    uitest::keyClick(pane, Qt::Key_Return);
    uitest::keyClick(pane, Qt::Key_Right);
    // The first Return opened the palette; this one takes the hot cell, which Right moved from (0,
    // 2) to (1, 2), and closes it.
    uitest::keyClick(pane, Qt::Key_Return);
    EXPECT_FALSE(pane->IsOpen());
    EXPECT_EQ(pane->Color(), Web(0xFF9900));
    EXPECT_EQ(changes.count, 1);
}

TEST_F(ColorPaneTest, EscapeClosesWithoutAChange)
{
    pane->SetColor(Web(0xFF0000));
    uitest::keyClick(pane, Qt::Key_Return);
    uitest::keyClick(pane, Qt::Key_Down);
    uitest::keyClick(pane, Qt::Key_Escape);
    EXPECT_FALSE(pane->IsOpen());
    EXPECT_EQ(pane->Color(), Web(0xFF0000));
}

TEST_F(ColorPaneTest, ClickOpensAPaletteThatStaysThenACellIsChosen)
{
    pane->SetColor(Web(0x123456));
    uitest::SignalCounter changes(pane, &TColorPane::OnChange);
    paneClick();
    ASSERT_TRUE(pane->IsOpen()) << "the first release after opening keeps the palette";
    EXPECT_TRUE(pane->hasFocus());
    EXPECT_EQ(palette()->pos(), pane->mapToGlobal(QPoint(0, pane->height())));
    // Eight columns of 18 pixels and a 7-pixel edge on each side make 158. The five rows end at 7
    // + 90 = 97, which leaves 25 pixels for the button row and the lower edge.
    EXPECT_EQ(palette()->size(), QSize(158, 122));

    // Tracking follows the mouse over the grid.
    paletteMove(cellCentre(3, 1));
    EXPECT_EQ(palette()->HotColumn(), 3);
    EXPECT_EQ(palette()->HotRow(), 1);
    EXPECT_TRUE(palette()->IsMarked());
    paletteMove(QPoint(2, 2)); // on the edge: no cell
    EXPECT_FALSE(palette()->IsMarked());

    palettePress(cellCentre(3, 1));
    EXPECT_TRUE(palette()->IsPressed());
    // The choice is made on release; the press before it only marks the cell as pressed.
    paletteRelease(cellCentre(3, 1));
    EXPECT_FALSE(pane->IsOpen());
    EXPECT_EQ(pane->Color(), Web(0x008000));
    EXPECT_EQ(changes.count, 1);
}

TEST_F(ColorPaneTest, ChoosingTheCurrentColourFiresNothing)
{
    pane->SetColor(Web(0x3366FF));
    uitest::SignalCounter changes(pane, &TColorPane::OnChange);
    paneClick();
    ASSERT_TRUE(pane->IsOpen());
    palettePress(cellCentre(5, 2));
    paletteRelease(cellCentre(5, 2));
    EXPECT_FALSE(pane->IsOpen());
    EXPECT_EQ(changes.count, 0);
}

TEST_F(ColorPaneTest, OtherColorGoesToTheOwner)
{
    pane->SetColor(Web(0x000000));
    uitest::SignalCounter changes(pane, &TColorPane::OnChange);
    // Starts as true so that the check below also fails if the signal never comes.
    bool openWhenAsked = true;
    int asked = 0;
    QObject::connect(pane, &TColorPane::OnClickOtherBtn, [&] {
        ++asked;
        // Read inside the signal, because the palette must be closed and the grab given up by the
        // time the owner is told, not merely by the end of the click.
        openWhenAsked = pane->IsOpen() || QWidget::mouseGrabber() != nullptr;
    });
    paneClick();
    palettePress(cellCentre(4, 5));
    paletteRelease(cellCentre(6, 5)); // anywhere on the button
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(openWhenAsked) << "the owner's dialog must get the mouse";
    EXPECT_EQ(changes.count, 0);
}

TEST_F(ColorPaneTest, PressOutsideClosesAndReachesTheWindowThere)
{
    int clicked = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicked; });
    paneClick();
    ASSERT_TRUE(pane->IsOpen());
    uitest::windowMouse(QEvent::MouseButtonPress, button, Qt::LeftButton, QPoint(10, 10));
    EXPECT_FALSE(pane->IsOpen());
    // A grab still held here would draw the release away from the button, and no click would
    // follow.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    uitest::windowMouse(QEvent::MouseButtonRelease, button, Qt::LeftButton, QPoint(10, 10));
    EXPECT_EQ(clicked, 1) << "one click both closes the palette and presses the button";
}

TEST_F(ColorPaneTest, PressOnThePaneClosesThePalette)
{
    paneClick();
    ASSERT_TRUE(pane->IsOpen());
    // The press that closes the palette must not open it again, and neither may the release after
    // it.
    uitest::windowMouse(QEvent::MouseButtonPress, pane, Qt::LeftButton, QPoint(4, 4));
    EXPECT_FALSE(pane->IsOpen());
    uitest::windowMouse(QEvent::MouseButtonRelease, pane, Qt::LeftButton, QPoint(4, 4));
    EXPECT_FALSE(pane->IsOpen());
}

TEST_F(ColorPaneTest, LosingTheFocusClosesThePalette)
{
    uitest::keyClick(pane, Qt::Key_Return);
    ASSERT_TRUE(pane->IsOpen());
    edit->setFocus();
    // The closing may need the event loop to run. The result of the wait is not used, since the
    // check after it reports a palette that stayed open.
    uitest::waitFor([&] { return !pane->IsOpen(); }, 500);
    EXPECT_FALSE(pane->IsOpen());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(ColorPaneTest, LeftAlignedPaletteOpensBesideThePane)
{
    pane->SetAlignment(paLeft);
    uitest::keyClick(pane, Qt::Key_Return);
    ASSERT_TRUE(pane->IsOpen());
    const QPoint topLeft = pane->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(palette()->pos(), topLeft - QPoint(158, 0));
    // Return on an open palette would choose a cell, so it is closed first and the next Return
    // opens it at the new place.
    pane->ClosePalette();
    pane->SetAlignment(paRight);
    uitest::keyClick(pane, Qt::Key_Return);
    EXPECT_EQ(palette()->pos(), topLeft + QPoint(pane->width(), 0));
}

TEST_F(ColorPaneTest, SettingTheColourFiresOnlyOnAChange)
{
    uitest::SignalCounter changes(pane, &TColorPane::OnChange);
    // A new pane is already white, so this is no change.
    pane->SetColor(clWhite);
    EXPECT_EQ(changes.count, 0);
    pane->SetColor(clRed);
    pane->SetColor(clRed);
    EXPECT_EQ(changes.count, 1);
}

TEST_F(ColorPaneTest, DestroyingThePaneFreesAnOpenPalette)
{
    uitest::keyClick(pane, Qt::Key_Return);
    // A QPointer turns null when its widget is destroyed, which a raw pointer could not show.
    QPointer<TColorPaneFloatWindow> w = palette();
    ASSERT_TRUE(w);
    delete pane;
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST(ColorPaneInDialog, EnterAndEscapeStayWithThePane)
{
    QDialog dialog;
    auto* pane = new TColorPane(&dialog);
    pane->setGeometry(10, 10, 16, 16);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setGeometry(10, 60, 80, 24);
    // A dialog clicks its default button for a Return that the focused widget leaves unhandled, so
    // a key slipping past the pane would accept the dialog.
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.show();
    ASSERT_TRUE(uitest::waitForExposed(&dialog));
    dialog.activateWindow();
    pane->setFocus();
    uitest::keyClick(pane, Qt::Key_Return);
    EXPECT_TRUE(pane->IsOpen());
    uitest::keyClick(pane, Qt::Key_Escape);
    EXPECT_FALSE(pane->IsOpen());
    EXPECT_TRUE(dialog.isVisible()) << "the dialog must not take Enter or Escape from the pane";
    // Accepting would make this 1. A reject through Escape gives 0 as well, so only the visibility
    // check above can catch a lost Escape.
    EXPECT_EQ(dialog.result(), 0);
}

} // namespace

/*
 * Exercises the tab strip at two levels. Selection and list edits run on a bare strip and check
 * the index and the OnClick count, while mouse, scrolling and painting run on a strip shown in its
 * own window. The painting tests grab the widget into an image and compare single pixels, which is
 * why the shown strip gets strongly different colours. Positions come from TabPosition rather than
 * fixed offsets wherever text width would matter.
 */
#include "foundation/controls/fourthtabset.h"
#include "tests/foundation/controls/casename.h"
#include "tests/foundation/controls/uitest.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// Thirteen captions, so the last index is 12; the scrolling tests depend on this count to overflow
// a 300-pixel strip and to fit in 1200.
const QStringList kPalette = {
    QStringLiteral("カスタム"), QStringLiteral("フォント"), QStringLiteral("レイアウト"), QStringLiteral("文書構造"),
    QStringLiteral("論理"), QStringLiteral("リンク/画像"), QStringLiteral("テーブル/箇条"), QStringLiteral("フォーム"),
    QStringLiteral("ページ"), QStringLiteral("スクリプト"), QStringLiteral("スタイル"), QStringLiteral("記号"),
    QStringLiteral("登録タグ")};

const QStringList kFive = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                           QStringLiteral("E")};

// ------------------------------------------------------------ selection rule

struct SelectCase {
    const char* name;
    // Captions, not indexes: a tab is hidden when its text is in this list.
    QStringList disabled;
    // With -1 the strip keeps the tab that SetTabs selected, which is index 0.
    int start;     // selected before (-1: none)
    int veto;      // OnChange refuses this tab (-1: none)
    int request;
    int expected;
    int clicks;    // OnClick count
};
void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }

class TabSelection : public ::testing::TestWithParam<SelectCase> {};

TEST_P(TabSelection, FollowsTheRule)
{
    const SelectCase& c = GetParam();
    TFourthTabSet strip;
    strip.resize(400, 22);
    strip.SetTabs(kFive);
    strip.SetDisabledTabs(c.disabled);
    // Done before OnChange and the counter are attached, so this first selection can be neither
    // refused nor counted.
    if (c.start >= 0)
        strip.SetTabIndex(c.start);
    std::vector<int> asked;
    strip.OnChange = [&](TFourthTabSet*, int tab, bool& allow) {
        asked.push_back(tab);
        // Refusal works through the reference: the strip reads allow after the call and keeps the
        // old tab if it is false.
        allow = tab != c.veto;
    };
    uitest::SignalCounter clicks(&strip, &TFourthTabSet::OnClick);
    strip.SetTabIndex(c.request);
    EXPECT_EQ(strip.TabIndex(), c.expected);
    EXPECT_EQ(clicks.count, c.clicks);
}

// A hidden tab hands the request to the next shown one, wrapping at the end: with D and E hidden,
// request 3 tries 3 and 4 and lands on 0. The veto is asked about the tab finally reached, so with
// C hidden, request 2 becomes 3, and refusing 3 leaves 0 without a click.
INSTANTIATE_TEST_SUITE_P(
    Table, TabSelection,
    ::testing::Values(
        SelectCase{"shown tab", {}, 0, -1, 3, 3, 1},
        SelectCase{"same tab does nothing", {}, 2, -1, 2, 2, 0},
        SelectCase{"negative ignored", {}, 1, -1, -1, 1, 0},
        SelectCase{"hidden passes to next", {QStringLiteral("C")}, 0, -1, 2, 3, 1},
        SelectCase{"hidden wraps round", {QStringLiteral("D"), QStringLiteral("E")}, 2, -1, 3, 0, 1},
        SelectCase{"veto keeps old", {}, 1, 3, 3, 1, 0},
        SelectCase{"veto of the next shown", {QStringLiteral("C")}, 0, 3, 2, 0, 0},
        SelectCase{"all hidden changes nothing", kFive, -1, -1, 2, 0, 0}),
    casename::ByName());

TEST(FourthTabSet, IndexBeyondTheTabsRaises)
{
    TFourthTabSet strip;
    strip.SetTabs(kFive);
    try {
        // Five tabs have indexes 0 to 4, so 5 is the first one out of range. It throws, unlike a
        // negative index, and the selection stays as it was.
        strip.SetTabIndex(5);
        FAIL() << "no error";
    } catch (const ETabSetError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("タブインデックスが範囲を超えています"));
    }
    EXPECT_EQ(strip.TabIndex(), 0);
}

TEST(FourthTabSet, ListEditsKeepTheIndexInStep)
{
    TFourthTabSet strip;
    EXPECT_EQ(strip.TabIndex(), -1);
    strip.Tabs().Add(QStringLiteral("A"));
    EXPECT_EQ(strip.TabIndex(), 0);  // the first tab is selected
    strip.Tabs().Add(QStringLiteral("B"));
    strip.Tabs().Add(QStringLiteral("C"));
    strip.SetTabIndex(1);
    // The insert lands at the selected position and pushes B from 1 to 2; the index follows the
    // tab and not the number.
    strip.Tabs().Insert(1, QStringLiteral("X"));
    EXPECT_EQ(strip.TabIndex(), 2);
    EXPECT_EQ(strip.Tabs()[strip.TabIndex()], QStringLiteral("B"));
    // Removing A in front of the selection leaves X, B, C, so B is now at 1.
    strip.Tabs().Delete(0);
    EXPECT_EQ(strip.TabIndex(), 1);
    strip.SetTabIndex(0);
    strip.Tabs().Delete(0);  // deleting the selected first tab keeps 0 (the next tab)
    EXPECT_EQ(strip.TabIndex(), 0);
    EXPECT_EQ(strip.Tabs()[0], QStringLiteral("B"));
    // The list is B, C here. C goes first, then the selected B, and an empty list has index -1.
    strip.Tabs().Delete(1);
    strip.Tabs().Delete(0);
    EXPECT_EQ(strip.TabIndex(), -1);
    strip.SetTabs(kFive);
    EXPECT_EQ(strip.TabIndex(), 0);
    strip.Tabs().Clear();
    EXPECT_EQ(strip.TabIndex(), -1);
}

// ------------------------------------------------------------ mouse, scrolling

// The strip in a window of its own, shown, with plain colours to tell the rows apart.
struct ShownStrip {
    // Owns the strip as its parent, so the raw pointer below needs no delete and must not outlive
    // this struct.
    QWidget window;
    TFourthTabSet* strip;
    explicit ShownStrip(int width, const QStringList& tabs = kPalette)
    {
        strip = new TFourthTabSet(&window);
        strip->SetTabs(tabs);
        // Four different colours let one pixel tell background, face, dark edge and light edge
        // apart. A test that looks for one of these colours in an image must first change them.
        strip->Options().SetBackgroundColor(clRed);
        strip->Options().SetFaceColor(clLime);
        strip->Options().SetDarkShadowColor(clBlue);
        strip->Options().SetHighlightColor(clYellow);
        strip->setGeometry(0, 0, width, 22);
        window.resize(width, 40);
        window.show();
        uitest::waitForExposed(&window);
    }
    // Gives a point to click on for a shown tab. A hidden or scrolled-out tab has no position and
    // fails the expectation. The height is taken from the top of the strip in either orientation.
    QPoint tabCentre(int index)
    {
        int left = 0, w = 0;
        EXPECT_TRUE(strip->TabPosition(index, left, w)) << index;
        return QPoint(left + w / 2, strip->CurrentTabHeight() / 2);
    }
};

TEST(FourthTabSet, ClickSelectsTheTabUnderTheMouse)
{
    // Five one-letter tabs leave free space on the right, so x 890 lies beyond the last one.
    ShownStrip s(900, kFive);
    uitest::SignalCounter clicks(s.strip, &TFourthTabSet::OnClick);
    uitest::mouseClick(s.strip, Qt::LeftButton, s.tabCentre(3));
    EXPECT_EQ(s.strip->TabIndex(), 3);
    EXPECT_EQ(clicks.count, 1);
    // Right of every tab: nothing.
    uitest::mouseClick(s.strip, Qt::LeftButton, QPoint(890, 5));
    EXPECT_EQ(s.strip->TabIndex(), 3);
    // Below the tab rows: nothing.
    uitest::mouseClick(s.strip, Qt::LeftButton, QPoint(s.tabCentre(1).x(), s.strip->CurrentTabHeight() + 1));
    EXPECT_EQ(s.strip->TabIndex(), 3);
}

TEST(FourthTabSet, NarrowStripScrollsWithItsArrows)
{
    ShownStrip s(300);
    ASSERT_FALSE(s.strip->Scroller()->isHidden());
    const int visible = s.strip->VisibleTabs();
    ASSERT_GT(visible, 0);
    ASSERT_LT(visible, kPalette.size());
    // The scroller counts in tabs: if 5 of the 13 fitted, its maximum would be 8, the first index
    // at which the last 5 show.
    EXPECT_EQ(s.strip->Scroller()->Max(), kPalette.size() - visible);
    EXPECT_EQ(s.strip->FirstIndex(), 0);

    uitest::SignalCounter scrolls(s.strip, &TFourthTabSet::OnScrollClick);
    TFourthScroller* arrows = s.strip->Scroller();
    const QPoint right(20, 6);
    uitest::mousePress(arrows, Qt::LeftButton, right);
    // Press and release both fall on the right arrow, which makes exactly one step, from first
    // index 0 to 1.
    uitest::mouseRelease(arrows, Qt::LeftButton, right);
    EXPECT_EQ(s.strip->FirstIndex(), 1);
    EXPECT_EQ(scrolls.count, 1);
    EXPECT_EQ(s.strip->TabIndex(), 0);  // the arrows scroll, they do not select

    // Pressed on the right arrow, released off it: no step.
    uitest::mousePress(arrows, Qt::LeftButton, right);
    uitest::mouseMove(arrows, QPoint(3, 6));
    uitest::mouseRelease(arrows, Qt::LeftButton, QPoint(3, 6));
    EXPECT_EQ(s.strip->FirstIndex(), 1);

    // Selecting a tab beyond the shown ones brings it into view.
    s.strip->SetTabIndex(12);
    int left = 0, w = 0;
    EXPECT_TRUE(s.strip->TabPosition(12, left, w));
    // The right edge of the tab must end before the arrows begin, or they would cover part of it.
    EXPECT_LE(left + w, s.strip->Scroller()->x());
    // Scrolling also works backwards: tab 0 is left of the shown ones by now, so selecting it
    // resets the first index.
    s.strip->SetTabIndex(0);
    EXPECT_EQ(s.strip->FirstIndex(), 0);
}

TEST(FourthTabSet, WideStripHidesTheArrows)
{
    ShownStrip s(1200);
    EXPECT_EQ(s.strip->VisibleTabs(), kPalette.size());
    EXPECT_TRUE(s.strip->Scroller()->isHidden());
}

TEST(FourthTabSet, OrientationMovesThePageEdge)
{
    ShownStrip s(600, kFive);
    s.strip->SetTabIndex(2);  // the unselected tabs show the background
    QImage img = s.strip->grab().toImage();
    const int h = img.height();
    EXPECT_EQ(img.pixelColor(300, 0), QColor(Qt::green));      // face row at the top
    EXPECT_EQ(img.pixelColor(590, 1), QColor(Qt::blue));       // then the dark edge line
    EXPECT_EQ(img.pixelColor(590, h - 1), QColor(Qt::red));    // background below

    // Turning the strip over mirrors the page edge: the face row moves from row 0 to the last row,
    // and the line beside it changes from the dark to the light colour.
    s.strip->SetOrientation(toTop);
    img = s.strip->grab().toImage();
    EXPECT_EQ(img.pixelColor(590, h - 1), QColor(Qt::green));  // face row at the bottom
    EXPECT_EQ(img.pixelColor(590, h - 2), QColor(Qt::yellow)); // light edge line above it
    EXPECT_EQ(img.pixelColor(590, 0), QColor(Qt::red));

    // Clicks still select in the upper tab-height rows.
    uitest::mouseClick(s.strip, Qt::LeftButton, s.tabCentre(4));
    EXPECT_EQ(s.strip->TabIndex(), 4);
}

TEST(FourthTabSet, HiddenTabsTakeNoRoom)
{
    ShownStrip s(900, kFive);
    int leftC = 0, w = 0;
    ASSERT_TRUE(s.strip->TabPosition(2, leftC, w));
    s.strip->SetDisabledTabs({QStringLiteral("B")});
    int left = 0;
    // Hiding B does not renumber the tabs: C is still index 2 but sits further left, and index 1
    // has no position.
    EXPECT_FALSE(s.strip->TabPosition(1, left, w));
    ASSERT_TRUE(s.strip->TabPosition(2, left, w));
    EXPECT_LT(left, leftC);
    s.strip->SetDisabledTabs(kFive);
    EXPECT_EQ(s.strip->VisibleTabs(), 0);
    s.strip->grab();  // paints only the page edge
}

TEST(FourthTabSet, OwnerDrawMeasuresAndDraws)
{
    QWidget window;
    auto* strip = new TFourthTabSet(&window);
    strip->SetStyle(tsOwnerDraw);
    strip->SetTabHeight(21);
    strip->SetTabs({QStringLiteral("ファイル"), QStringLiteral("リンク")});
    std::vector<int> drawn;
    // Replaces the measured width, so the expected positions do not depend on the font.
    strip->OnMeasureTab = [](TFourthTabSet*, int, int& width) { width = 40; };
    strip->OnDrawTab = [&](TFourthTabSet*, QPainter&, const QRect&, int index, bool) { drawn.push_back(index); };
    strip->setGeometry(0, 0, 400, 24);
    window.show();
    uitest::waitForExposed(&window);
    // Showing the window may already have painted the tabs; without the clear they could be listed
    // more than once.
    drawn.clear();
    strip->grab();
    EXPECT_EQ(strip->CurrentTabHeight(), 21);
    int left = 0, w = 0;
    ASSERT_TRUE(strip->TabPosition(1, left, w));
    EXPECT_EQ(w, 40);
    // The second tab starts at 63, of which 40 is the width that OnMeasureTab gave the first.
    EXPECT_EQ(left, 5 + 9 + 40 + 9);
    EXPECT_EQ(drawn, (std::vector<int>{0, 1}));
}

TEST(FourthTabSet, IndexesGiveImagesAndTheHotListMarksTheSelectedTab)
{
    QPixmap red(16, 16), blue(16, 16);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    ShownStrip s(600, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // The helper's red background would match the red image, so both areas turn white before any
    // pixel is read.
    s.strip->Options().SetBackgroundColor(clWhite);
    s.strip->Options().SetFaceColor(clWhite);
    s.strip->SetImages({QIcon(red)});
    // Each entry is a number, as text, that picks an image for the tab at the same place. Blanks
    // around it are accepted, so " 0 " still picks image 0.
    s.strip->SetIndexes({QStringLiteral("0"), QStringLiteral("x"), QStringLiteral(" 0 ")});
    auto imageAt = [&](int tab) {
        int left = 0, w = 0;
        EXPECT_TRUE(s.strip->TabPosition(tab, left, w));
        const QImage img = s.strip->grab().toImage();
        // Adding 8 reaches the middle of the 16-pixel image, clear of its borders.
        return img.pixelColor(left + 1 + 8, s.strip->Margins().EdgeHeight() + 5 + 8);
    };
    EXPECT_EQ(imageAt(0), QColor(Qt::red));
    EXPECT_NE(imageAt(1), QColor(Qt::red));  // not a number: no image
    EXPECT_EQ(imageAt(2), QColor(Qt::red));
    // Tabs 0 and 2 share image number 0, so the colour difference below can only come from the
    // selection.
    s.strip->SetHotImages({QIcon(blue)});
    EXPECT_EQ(imageAt(0), QColor(Qt::blue));  // the selected tab
    EXPECT_EQ(imageAt(2), QColor(Qt::red));
}

} // namespace

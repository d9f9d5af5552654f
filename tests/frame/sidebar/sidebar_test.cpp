/*
 * Checks the side bar of a shown main window: choosing, hiding and titling its pages, the tab
 * strip, the View commands and the state kept in the ini file. Pages are chosen through the window
 * by a number that starts at 1, while the bar and its tab strip report an index that starts at 0.
 * The fixture builds the window with its parts and finds the bar in it, and the last test builds a
 * second window to see the saved state return.
 */
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include "foundation/controls/fourthtabset.h"
#include "foundation/inigt.h"
#include "frame/app/mainwindowparts.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/sidebar/sidebar.h"

#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>

namespace {

// The main window as the program makes it, with its parts.
class SideBarTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Destroys the old window before the new one is built, so the two never exist together.
        window.reset();
        window = std::make_unique<TFormVandrelMain>(nullptr, &AddMainWindowParts);
        window->resize(900, 600);
        window->FormShow({});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        bar = TSideBar::Of(window.get());
        ASSERT_NE(bar, nullptr);
    }
    QAction* action(const char* name) const
    {
        return TCommandCatalogue::Of(window.get())->Action(QString::fromLatin1(name));
    }
    TSideBar* bar = nullptr;
};

TEST_F(SideBarTest, ShowExtraBarPageSelectsShowsAndHides)
{
    // A negative number hides the bar, 0 shows it on its current page, and a positive n selects
    // index n - 1, so 6 gives index 5.
    window->ShowExtraBarPage(-1);
    EXPECT_FALSE(bar->isVisible());
    window->ShowExtraBarPage(0);  // the bar on its current page
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->PageIndex(), 0);
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("ファイル エクスプローラ"));

    int macroLists = 0;
    bar->OnInitMacroList = [&] { ++macroLists; };
    window->ShowExtraBarPage(6);
    EXPECT_EQ(bar->PageIndex(), 5);
    EXPECT_EQ(bar->TabSetSpecialBar()->TabIndex(), 5);
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("マクロ エクスプローラ"));
    EXPECT_GE(macroLists, 1);

    // A page not filled by its owner shows its caption.
    // (The macro list above was not made: its page still shows its caption.)
    QLabel* caption = bar->Page(5)->findChild<QLabel*>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("マクロ エクスプローラ"));
    window->ShowExtraBarPage(3);
    bar->QuickJumpPath = QStringLiteral("/tmp/site/index.html");
    bar->UpdateExtraBarCaption();
    // Only the file name of the path goes into the title, not its folder.
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("クイック ジャップ - index.html"));
}

TEST_F(SideBarTest, TheViewCommandsToggleTheBarAndCheckTheCurrentPage)
{
    window->ShowExtraBarPage(2);
    window->UpdateCommandStates();
    EXPECT_TRUE(action("ActViewSidebar")->isChecked());
    EXPECT_TRUE(action("ActExtraBarLinkChecker")->isChecked());
    EXPECT_FALSE(action("ActExtraBarFileExplorer")->isChecked());

    action("ActViewSidebar")->trigger();
    EXPECT_FALSE(bar->isVisible());
    window->UpdateCommandStates();
    EXPECT_FALSE(action("ActViewSidebar")->isChecked());
    EXPECT_FALSE(action("ActExtraBarLinkChecker")->isChecked());
    action("ActViewSidebar")->trigger();
    EXPECT_TRUE(bar->isVisible());
    // Hiding and showing again keeps the current page, here index 1 from page number 2.
    EXPECT_EQ(bar->PageIndex(), 1);

    action("ActExtraBarBookmark")->trigger();
    EXPECT_EQ(bar->PageIndex(), 4);
    // The Tag of a select command is the page number, one more than the index.
    EXPECT_EQ(action("ActExtraBarBookmark")->property("Tag").toInt(), 5);

    // The View submenu holds the six select commands and the tab submenu.
    QMenu* view = TCommandCatalogue::Of(window.get())->Menu(QStringLiteral("MenuViewExtraBar"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->actions().contains(action("ActExtraBarMacroExplorer")));
    EXPECT_TRUE(view->actions().contains(bar->MenuExtraBarVisible()->menuAction()));
}

TEST_F(SideBarTest, ClickingATabChangesThePage)
{
    TFourthTabSet* tabs = bar->TabSetSpecialBar();
    int left = 0, width = 0;
    // The strip reports where the tab lies, so the click hits its middle whatever the widths are.
    ASSERT_TRUE(tabs->TabPosition(3, left, width));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint(left + width / 2, tabs->height() / 2));
    EXPECT_EQ(bar->PageIndex(), 3);
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("ユーザー登録タグ"));
}

// Triggering an item toggles it, so the loop relies on every tab being visible at the start. The
// strip disappears with its last tab and returns with the first one shown again.
TEST_F(SideBarTest, HiddenTabsLeaveTheStripAndAHiddenPageCanStillBeShown)
{
    for (int i = 0; i < kSideBarPageCount; ++i)
        bar->VisibleItem(i)->trigger();  // unchecks
    EXPECT_TRUE(bar->TabSetSpecialBar()->isHidden());
    bar->VisibleItem(2)->trigger();
    EXPECT_FALSE(bar->TabSetSpecialBar()->isHidden());
    EXPECT_EQ(bar->TabSetSpecialBar()->VisibleTabs(), 1);

    window->ShowExtraBarPage(5);  // its tab is hidden
    EXPECT_EQ(bar->PageIndex(), 4);
    EXPECT_EQ(bar->TabSetSpecialBar()->TabIndex(), 4);
    // Showing a page does not bring back its tab: only the one with index 2 is visible, and the
    // other five stay disabled.
    EXPECT_EQ(bar->TabSetSpecialBar()->DisabledTabs().size(), 5);
}

// The more tabs share the strip, the narrower each one: 190 gives 152 for one tab, 34 for three
// and 4 for six. A strip too short for its tabs gives 0 and not a negative width, and no visible
// tabs also give 0.
TEST(SideBarTabWidth, FollowsTheVisibleCount)
{
    struct Case {
        int strip, visible, width;
    };
    const Case cases[] = {
        { 128, 2, 33 }, { 190, 1, 152 }, { 190, 3, 34 }, { 190, 6, 4 }, { 100, 6, 0 }, { 190, 0, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SideBarTabWidth(c.strip, c.visible), c.width) << c.strip << " " << c.visible;
}

TEST_F(SideBarTest, TheBarsStateIsKeptInTheMainIni)
{
    window->ShowExtraBarPage(4);
    bar->VisibleItem(1)->trigger();
    window->addDockWidget(Qt::RightDockWidgetArea, bar);
    // Writes the state to the ini file, so it has to run before the window is destroyed.
    window->FormDestroy();
    TIniGT& ini = window->Ini();
    // The defaults passed here and below differ from the expected values, so a key that was not
    // written fails the test.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Sidebar"), QStringLiteral("Page"), -1), 3);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Sidebar"), QStringLiteral("Visible"), false));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Sidebar"), QStringLiteral("TabVisible1"), true));

    window.reset();
    window = std::make_unique<TFormVandrelMain>(nullptr, &AddMainWindowParts);
    // The old bar pointer died with the first window. FormShow is not called on the new one, so
    // the state must already be restored when the constructor returns.
    TSideBar* again = TSideBar::Of(window.get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->PageIndex(), 3);
    EXPECT_FALSE(again->VisibleItem(1)->isChecked());
    EXPECT_TRUE(again->VisibleItem(0)->isChecked());
    EXPECT_EQ(window->dockWidgetArea(again), Qt::RightDockWidgetArea);
}

} // namespace

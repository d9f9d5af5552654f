/*
 * Runs the main window through several lives on one profile and checks that the layout, dialog
 * settings and explorer folder saved in Vandrel.ini by one window come back in the next.
 * WindowStateTest drops the window its base fixture made, so that a test can write the ini first;
 * start() then builds a window, and restart() destroys it, which saves, before it builds another.
 * Tests read the saved values from the file through stored(). BringOntoScreens is also tested
 * directly, with made-up screens.
 */
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include "explorer/shexplorerlists.h"
#include "foundation/controls/fourthtabset.h"
#include "foundation/inigt.h"
#include "frame/app/mainwindowparts.h"
#include "frame/bars/mainbars.h"
#include "frame/chrome/statusbar.h"
#include "frame/mainwindow/windowstate.h"
#include "frame/sidebar/explorerpage.h"
#include "frame/sidebar/sidebar.h"
#include "frame/startup/shellfolders.h"

#include <QDir>
#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>

namespace {

// The program's own window, started, closed and started again on one profile.
class WindowStateTest : public MainWindowTest {
protected:
    // The base window goes at once: while it lived, its own save on destruction could still
    // overwrite an ini that a test writes.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        window.reset();
        screen = QGuiApplication::primaryScreen()->availableGeometry();
    }

    // Vandrel.ini before the first start.
    void writeIni(const QByteArray& text) { writeAll(GetProfileFolder() + QStringLiteral("Vandrel.ini"), text); }
    // Reads the file anew on each call, so it sees what the last destroyed window saved. A key
    // that is absent gives "<missing>", which differs from a key stored with an empty value.
    QString stored(const char* section, const char* key) const
    {
        return TMemIniFile(GetProfileFolder() + QStringLiteral("Vandrel.ini"))
            .ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<missing>"));
    }

    // FormShow is called directly, so a test can pass false and still examine the restored state
    // without a window on the screen. The lookups at the end must follow each build, as the side
    // bar and the page belong to the new window.
    void start(bool show = true)
    {
        window = std::make_unique<TFormVandrelMain>(nullptr, &AddMainWindowParts);
        window->FormShow({});
        if (show) {
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        }
        bar = TSideBar::Of(window.get());
        page = window->findChild<TExplorerPage*>();
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(page, nullptr);
    }
    // The reset has to come first. Assigning in start() alone would build the new window while the
    // old one still lives and has not yet saved.
    void restart(bool show = true)
    {
        window.reset();  // the destruction saves the layout
        start(show);
    }

    QRect screen;
    // Owned by the window: both pointers dangle after window.reset() until the next start() sets
    // them again.
    TSideBar* bar = nullptr;
    TExplorerPage* page = nullptr;
};

// Changes one thing of each kind, restarts, and compares. Two more starts follow, one with an
// edited ini and one with the side bar hidden.
TEST_F(WindowStateTest, TheLayoutComesBackAfterARestart)
{
    start();
    window->ShowExtraBarPage(3);
    bar->VisibleItem(4)->trigger();  // unchecks the bookmark tab
    window->resizeDocks({ bar }, { 230 }, Qt::Horizontal);
    TStatusBarMain::Of(window.get())->hide();
    TMainBars::Of(window.get())->ActViewFixedMenubarExecute();  // onto its movable bar
    window->TextSaveDialog->SetPreview(false);
    // The size is at least the window's minimum, otherwise Qt would enlarge it and the comparison
    // after the restart would fail.
    const QRect bounds(screen.topLeft() + QPoint(30, 40), window->minimumSizeHint().expandedTo(QSize(620, 480)));
    window->setGeometry(bounds);
    QTest::qWait(20);
    // The width is read back after the event loop has run, because the dock layout need not grant
    // exactly the 230 asked for.
    const int width = bar->width();
    ASSERT_GT(width, 150);

    restart();
    EXPECT_EQ(window->geometry(), bounds);
    EXPECT_FALSE(window->isMaximized());
    EXPECT_TRUE(bar->isVisible());
    // ShowExtraBarPage counts pages from 1 and PageIndex from 0, so page 3 comes back as index 2.
    EXPECT_EQ(bar->PageIndex(), 2);
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("クイック ジャップ"));
    EXPECT_FALSE(bar->VisibleItem(4)->isChecked());
    EXPECT_TRUE(bar->VisibleItem(3)->isChecked());
    EXPECT_EQ(bar->TabSetSpecialBar()->DisabledTabs(), QStringList { TSideBar::TabText(4) });
    EXPECT_EQ(bar->width(), width);
    EXPECT_TRUE(TStatusBarMain::Of(window.get())->isHidden());
    EXPECT_FALSE(TMainBars::Of(window.get())->MenuBarFixed());
    // The open dialog's preview was not touched; that it is still on shows that the two dialogs
    // keep separate settings.
    EXPECT_TRUE(window->TextOpenDialog->Preview());
    EXPECT_FALSE(window->TextSaveDialog->Preview());
    EXPECT_EQ(stored("Window", "StatusBar"), QStringLiteral("0"));
    EXPECT_EQ(stored("Window", "FixedMenuBar"), QStringLiteral("0"));
    EXPECT_EQ(stored("Dialog", "SaveDlgPreview"), QStringLiteral("0"));

    // FixedMenuBar fixes the menu bar wherever the bar positions put it.
    window.reset();
    {
        // The window is already gone here, so its save cannot overwrite the edited value.
        TMemIniFile ini(GetProfileFolder() + QStringLiteral("Vandrel.ini"));
        ini.WriteString(QStringLiteral("Window"), QStringLiteral("FixedMenuBar"), QStringLiteral("1"));
        ASSERT_TRUE(ini.UpdateFile());
    }
    start();
    EXPECT_TRUE(TMainBars::Of(window.get())->MenuBarFixed());

    // A hidden side bar keeps its width.
    window->ShowExtraBarPage(-1);
    // The bar is hidden by -1 before this restart, so the width must be saved from a bar that is
    // not showing. ShowExtraBarPage(0) below brings it back at that width.
    restart();
    EXPECT_TRUE(TMainBars::Of(window.get())->MenuBarFixed());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(stored("Sidebar", "Width"), QString::number(width));
    window->ShowExtraBarPage(0);
    QTest::qWait(20);
    EXPECT_EQ(bar->width(), width);
}

// The window is destroyed while maximized, yet the ini must hold the bounds from before
// maximizing. The next window then has both: it opens maximized, and showNormal() returns it to
// those bounds.
TEST_F(WindowStateTest, AMaximizedWindowComesBackMaximizedOverItsRestoreBounds)
{
    start();
    const QRect normal(screen.topLeft() + QPoint(20, 25), window->minimumSizeHint().expandedTo(QSize(560, 480)));
    window->setGeometry(normal);
    QTest::qWait(20);
    window->showMaximized();
    QTest::qWait(20);
    ASSERT_TRUE(window->isMaximized());

    window.reset();
    EXPECT_EQ(stored("Window", "FormMaximized"), QStringLiteral("1"));
    EXPECT_EQ(stored("Window", "FormLeft"), QString::number(normal.left()));
    EXPECT_EQ(stored("Window", "FormTop"), QString::number(normal.top()));
    EXPECT_EQ(stored("Window", "FormWidth"), QString::number(normal.width()));
    EXPECT_EQ(stored("Window", "FormHeight"), QString::number(normal.height()));

    start();
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->normalGeometry(), normal);
    window->showNormal();
    QTest::qWait(20);
    EXPECT_EQ(window->geometry(), normal);
}

// Left 9000 is far to the right and top -7000 far above, so the window is moved to the nearest
// corner, the top right, and keeps its size of 560 by 480.
TEST_F(WindowStateTest, BoundsOffEveryScreenComeBackOntoOne)
{
    writeIni("[Window]\nFormLeft=9000\nFormTop=-7000\nFormWidth=560\nFormHeight=480\n");
    start();
    const QRect r = window->geometry();
    // At the top right of the screen (less the platform's frame).
    EXPECT_TRUE(screen.contains(r)) << r.x() << "," << r.y();
    EXPECT_LE(screen.right() - r.right(), 8);
    EXPECT_LE(r.top() - screen.top(), 8);
    EXPECT_EQ(r.size(), QSize(560, 480));
}

TEST(BringOntoScreens, MovesOnlyBoundsThatNoScreenShows)
{
    const QList<QRect> screens { QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024) };
    struct Case {
        const char* what;
        QRect bounds, expected;
    };
    // Bounds that are partly visible stay as they are, even half off the edge. Others move the
    // shortest way onto the nearest screen: right of both, x becomes 1920 + 1280 - 800 = 2400 and
    // y stays 200; below both, the result is 1920 - 800 = 1120 and 1080 - 600 = 480. Bounds larger
    // than the screen shrink to it.
    const Case cases[] = {
        { "on the first screen", QRect(100, 100, 800, 600), QRect(100, 100, 800, 600) },
        { "half on the second", QRect(3000, 500, 800, 600), QRect(3000, 500, 800, 600) },
        { "right of both", QRect(4000, 200, 800, 600), QRect(2400, 200, 800, 600) },
        { "above the first", QRect(300, -900, 800, 600), QRect(300, 0, 800, 600) },
        { "below the second, larger than it", QRect(2600, 1500, 1500, 1200), QRect(1920, 0, 1280, 1024) },
        { "below both, nearer the first", QRect(1500, 1200, 800, 600), QRect(1120, 480, 800, 600) },
        { "left of both", QRect(-2000, 400, 640, 480), QRect(0, 400, 640, 480) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(BringOntoScreens(c.bounds, screens), c.expected) << c.what;
    // Without a screen there is nowhere to move to, so the bounds come back unchanged.
    EXPECT_EQ(BringOntoScreens(QRect(-5000, 0, 10, 10), {}), QRect(-5000, 0, 10, 10));
}

TEST_F(WindowStateTest, TheExplorerStartsInTheStoredOrTheOptionsFolder)
{
    // The fallback folder of the cases below; it is created so that it exists on a fresh profile.
    const QString documents = GetShellFolderPath(9);
    QDir().mkpath(documents);
    const QString last = tempPath(QStringLiteral("last"));
    const QString fixed = tempPath(QStringLiteral("fixed"));
    QDir().mkpath(last);
    QDir().mkpath(fixed);
    struct Case {
        const char* what;
        QString explorer;
        QString expected;
    };
    // ExpDefault=1 puts ExpFolder before Folder. When the chosen folder is gone, the fallback is
    // documents and not the other setting: with a gone ExpFolder, the existing Folder is still
    // passed over.
    const Case cases[] = {
        { "the last run's folder", QStringLiteral("Folder=\"%1\"\n").arg(last), last },
        { "a folder that is gone", QStringLiteral("Folder=\"%1/gone\"\n").arg(last), documents },
        { "nothing stored", QString(), documents },
        { "ExpDefault with ExpFolder", QStringLiteral("Folder=\"%1\"\nExpDefault=1\nExpFolder=\"%2\"\n").arg(last, fixed), fixed },
        { "ExpDefault with a gone ExpFolder", QStringLiteral("Folder=\"%1\"\nExpDefault=1\nExpFolder=\"%2/gone\"\n").arg(last, fixed),
          documents },
        { "ExpDefault off", QStringLiteral("Folder=\"%1\"\nExpDefault=0\nExpFolder=\"%2\"\n").arg(last, fixed), last },
    };
    // Each round ends with the reset, so the finished window has saved before the next case writes
    // its ini. The window is never shown, and the explorer must not have started.
    for (const Case& c : cases) {
        writeIni("[Explorer]\n" + c.explorer.toUtf8());
        start(false);
        EXPECT_EQ(page->ExplorerInitialFolder, c.expected) << c.what;
        EXPECT_FALSE(page->ExplorerReady) << c.what;
        window.reset();
    }
}

// A window whose explorer never started has no current folder to save, so the stored one must
// survive the restart. Once the explorer has run, its current folder replaces it.
TEST_F(WindowStateTest, TheFolderIsKeptUnlessTheExplorerStartedAndTheUpperPanelAlwaysIs)
{
    const QString last = tempPath(QStringLiteral("last"));
    const QString now = tempPath(QStringLiteral("now"));
    QDir().mkpath(last);
    QDir().mkpath(now);
    // The bar opens on the link checker: the explorer is not started at the first idle.
    writeIni("[Explorer]\nFolder=\"" + last.toUtf8() + "\"\n[Sidebar]\nPage=1\n");
    start();
    QTest::qWait(50);
    ASSERT_FALSE(page->ExplorerReady);
    restart();
    // The quotes are part of the stored value as ReadString returns it.
    EXPECT_EQ(stored("Explorer", "Folder"), u'"' + last + u'"');
    EXPECT_FALSE(stored("Explorer", "TopHeight").isEmpty());

    window->ShowExtraBarPage(1);
    ASSERT_TRUE(page->ExplorerReady);
    page->NavigateExplorer(now);
    // The splitter has no lookup of its own here; it is reached as the parent of its upper panel,
    // and the cast relies on that nesting.
    auto* splitter = window->findChild<QWidget*>(QStringLiteral("PanelExplorerTop"))->parentWidget();
    static_cast<QSplitter*>(splitter)->setSizes({ 123, 300 });
    QTest::qWait(20);
    // QSplitter spreads its real height over the panels, so the 123 is confirmed before the
    // restart is judged by it.
    ASSERT_EQ(page->TopHeight(), 123);
    restart();
    EXPECT_EQ(stored("Explorer", "Folder"), u'"' + ShCanonicalPath(now) + u'"');
    EXPECT_EQ(stored("Explorer", "TopHeight"), QStringLiteral("123"));
    EXPECT_EQ(page->ExplorerInitialFolder, ShCanonicalPath(now));
    // Shown again on a taller page, the upper panel keeps its height.
    window->resize(window->width(), window->height() + 60);
    window->ShowExtraBarPage(1);
    QTest::qWait(20);
    EXPECT_EQ(page->TopHeight(), 123);
}

// The stored 400 fits into a window 760 wide. At the minimum width the bar must give way and leave
// at least 16 pixels of the window beside it, and the narrowed width is what gets saved, not the
// 400.
TEST_F(WindowStateTest, ShrinkingTheWindowNarrowsTheSideBar)
{
    writeIni("[Sidebar]\nWidth=400\n[Window]\nFormLeft=0\nFormTop=0\nFormWidth=760\nFormHeight=500\n");
    start();
    QTest::qWait(20);
    EXPECT_EQ(bar->width(), 400);
    window->resize(window->minimumSizeHint().width(), 500);
    QTest::qWait(20);
    const int narrowed = bar->width();
    EXPECT_LT(narrowed, 400);
    EXPECT_LE(narrowed, window->width() - 16);
    restart();
    EXPECT_EQ(stored("Sidebar", "Width"), QString::number(narrowed));
}

TEST_F(WindowStateTest, TheTagPaletteKeepsItsHeight)
{
    start();
    TMainBars* bars = TMainBars::Of(window.get());
    bars->ToolWindowTab->show();
    QTest::qWait(20);
    QWidget* client = bars->ToolWindowTab->widget();
    // The height the palette should hold: its tab strip plus the preferred height of the pages.
    const int held = bars->TabSetTagPalette->height() + bars->NotebookTagPalette->sizeHint().height();
    EXPECT_EQ(client->height(), held);
    // Asks for 80 pixels more than that. The content has equal minimum and maximum heights, so the
    // dock cannot stretch it.
    window->resizeDocks({ bars->ToolWindowTab }, { held + 80 }, Qt::Vertical);
    QTest::qWait(20);
    EXPECT_EQ(client->height(), held);
    EXPECT_EQ(client->minimumHeight(), held);
    EXPECT_EQ(client->maximumHeight(), held);
}

} // namespace

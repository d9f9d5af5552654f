/*
 * Changes fields of LumoOption and checks what ApplyOptionsToMainForm makes of them in a live main
 * window: the explorer's filter box, the dialogs, the side bar's toolbars, the tab strips and a
 * browser command's icon. ApplyOptionsTest shows the window before each test, since several checks
 * measure real geometry. A test sets its options, calls apply(), then looks at the widgets; most
 * repeat this with the option changed back, so that undoing it is covered too.
 */
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include "explorer/shexplorerlists.h"
#include "foundation/controls/fourthtabset.h"
#include "frame/app/mainwindowparts.h"
#include "frame/bars/mainbars.h"
#include "frame/commands/commandcatalogue.h"
#include "frame/options/applyoptions.h"
#include "frame/sidebar/explorerpage.h"
#include "frame/sidebar/sidebar.h"
#include "frame/sidebar/toolbarwrap.h"

#include <QDockWidget>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// Adds the shown window, its side bar and apply() to the main window fixture. The one-time filter
// and the dialog switch live outside the window, so TearDown resets them for the next test.
class ApplyOptionsTest : public MainWindowTest {
protected:
    TFormVandrelMain::Parts windowParts() const override { return &AddMainWindowParts; }
    void SetUp() override
    {
        MainWindowTest::SetUp();
        OnetimeFilter.clear();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        bar = TSideBar::Of(window.get());
        ASSERT_NE(bar, nullptr);
    }
    void TearDown() override
    {
        OnetimeFilter.clear();
        TCoolOpenDialog::SetUseLatestCommonDialogs(false);
        MainWindowTest::TearDown();
    }
    // The short wait lets posted layout and deletion events run, so the tests see the final
    // positions and children.
    void apply()
    {
        ApplyOptionsToMainForm(*window);
        QTest::qWait(20);
    }
    TSideBar* bar = nullptr;
};

// The box starts with 10 filters. The user's is added as the 11th and the one-time filter as the
// 12th, after it. The commas of "*.doc,*.man" become "; " in both the mask and the display name.
TEST_F(ApplyOptionsTest, TheExplorersFilterBoxEndsWithTheUsersAndTheOneTimeFilter)
{
    TShFilterComboBox* box = window->findChild<TExplorerPage*>()->ShFilterComboBox;
    const std::size_t standard = box->Items().size();
    ASSERT_EQ(standard, 10u);

    LumoOption.ExpFilterUse = true;
    LumoOption.ExpFilter = QStringLiteral("*.doc,*.man");
    apply();
    ASSERT_EQ(box->Items().size(), standard + 1);
    EXPECT_EQ(box->Items().back().DisplayName, QStringLiteral("ユーザー定義 フィルタ (*.doc; *.man)"));
    EXPECT_EQ(box->Items().back().Mask, QStringLiteral("*.doc; *.man"));

    OnetimeFilter = QStringLiteral("*.c,*.h");
    apply();
    ASSERT_EQ(box->Items().size(), standard + 2);
    EXPECT_EQ(box->Items().back().DisplayName, QStringLiteral("ワンタイム フィルタ (*.c; *.h)"));

    // With both extra filters gone the box must be back at its 10 entries, with the selection on a
    // mask that still exists.
    LumoOption.ExpFilterUse = false;
    OnetimeFilter.clear();
    apply();
    EXPECT_EQ(box->Items().size(), standard);
    EXPECT_EQ(box->Mask(), QStringLiteral("*.*"));
}

TEST_F(ApplyOptionsTest, TheNewStyleSwitchGivesThePlainDialogsToTheDesktop)
{
    bool nativeAllowed = false;
    // Stands in for showing the dialog: it notes whether Qt may use the desktop's own dialog, then
    // answers as if cancelled, so nothing opens and Execute() returns at once.
    TCoolOpenDialog::SetDialogRunner([&](TCoolOpenDialog&, QFileDialog& d) {
        nativeAllowed = !d.testOption(QFileDialog::DontUseNativeDialog);
        return int(QDialog::Rejected);
    });
    for (const bool on : { true, false }) {
        LumoOption.DlgNewStyle = on;
        apply();
        EXPECT_EQ(TCoolOpenDialog::UseLatestCommonDialogs(), on);
        window->OpenDialogPublic->Execute();
        EXPECT_EQ(nativeAllowed, on) << on;
        window->SaveDialogPublic->Execute();
        EXPECT_EQ(nativeAllowed, on) << on;
        // The dialogs with panes of their own stay ours.
        window->TextOpenDialog->Execute();
        EXPECT_FALSE(nativeAllowed) << on;
        window->OpenPictureDialogPublic->Execute();
        EXPECT_FALSE(nativeAllowed) << on;
    }
}

TEST_F(ApplyOptionsTest, TheSideBarsToolbarsWrapOrShowAChevron)
{
    window->ShowExtraBarPage(2);
    auto* tools = window->findChild<QToolBar*>(QStringLiteral("ToolbarLink"));
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(tools->isVisible());
    // Too narrow for the buttons to fit on one line, which is what forces the wrapping checked
    // below.
    window->resizeDocks({ bar }, { 90 }, Qt::Horizontal);

    LumoOption.ExtraWrap = true;
    apply();
    EXPECT_TRUE(ToolbarWrapped(tools));
    EXPECT_FALSE(tools->isVisible());
    QWidget* rows = window->findChild<QWidget*>(QStringLiteral("ToolbarLinkRows"));
    ASSERT_NE(rows, nullptr);
    EXPECT_TRUE(rows->isVisible());
    // Collects the distinct y positions of the buttons, so its size is the number of rows.
    QSet<int> lines;
    QList<QAction*> shown;
    for (QToolButton* b : rows->findChildren<QToolButton*>()) {
        shown << b->defaultAction();
        lines << b->y();
        EXPECT_LT(b->geometry().right(), rows->width()) << b->text().toStdString();
    }
    // Hidden actions and separators need no button in the rows; the rest must each have one.
    for (QAction* a : tools->actions()) {
        if (a->isVisible() && !a->isSeparator()) {
            EXPECT_TRUE(shown.contains(a)) << a->text().toStdString();
        }
    }
    EXPECT_GT(lines.size(), 1);
    // A button runs its command.
    int runs = 0;
    // The list was filled in findChildren order, so this action belongs to the first button, the
    // one clicked below.
    QAction* first = shown.value(0);
    ASSERT_NE(first, nullptr);
    QObject::connect(first, &QAction::triggered, [&runs] { ++runs; });
    // A button whose action is disabled ignores clicks, and the command may be disabled in the
    // current state.
    first->setEnabled(true);
    QTest::qWait(10);
    QTest::mouseClick(rows->findChildren<QToolButton*>().value(0), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    // A command hidden on the toolbar leaves the rows, and comes back.
    const qsizetype buttons = rows->findChildren<QToolButton*>().size();
    // The count covers hidden children as well, so the button must really be removed and not just
    // hidden.
    first->setVisible(false);
    QTest::qWait(20);
    EXPECT_EQ(rows->findChildren<QToolButton*>().size(), buttons - 1);
    first->setVisible(true);
    QTest::qWait(20);
    EXPECT_EQ(rows->findChildren<QToolButton*>().size(), buttons);

    LumoOption.ExtraWrap = false;
    apply();
    EXPECT_FALSE(ToolbarWrapped(tools));
    EXPECT_TRUE(tools->isVisible());
    // The rows exist only while the toolbar is wrapped; unwrapping deletes them and shows the
    // toolbar itself again.
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("ToolbarLinkRows")), nullptr);
}

TEST_F(ApplyOptionsTest, TheTabStripsGoAboveOrBelowTheirPages)
{
    TMainBars* bars = TMainBars::Of(window.get());
    bars->ToolWindowTab->show();
    struct Case {
        int pos;
        TFourthTabSetOrientation orientation;
        int textTop, textBottom;
    };
    // Position 0 puts a strip above its pages and 1 below. The text margins add up to 5 either way
    // (3 + 2 and 4 + 1), so the text only shifts down by one pixel when the strip is at the
    // bottom.
    for (const Case& c : { Case { 0, toTop, 3, 2 }, Case { 1, toBottom, 4, 1 } }) {
        LumoOption.TagPalTabPos = c.pos;
        LumoOption.ExtraTabPos = c.pos;
        apply();
        TFourthTabSet* palette = bars->TabSetTagPalette;
        EXPECT_EQ(palette->Orientation(), c.orientation);
        EXPECT_EQ(palette->Margins().TextTopMargin(), c.textTop);
        EXPECT_EQ(palette->Margins().TextBottomMargin(), c.textBottom);
        // A smaller y means that the strip lies above its pages, which must hold for position 0
        // and not for 1.
        EXPECT_EQ(palette->y() < bars->NotebookTagPalette->y(), c.pos == 0) << c.pos;
        TFourthTabSet* side = bar->TabSetSpecialBar();
        EXPECT_EQ(side->Orientation(), c.orientation);
        EXPECT_EQ(side->y() < bar->NotebookSpecialBar()->y(), c.pos == 0) << c.pos;
    }
}

// A browser's icon choice picks its commands' picture; a choice outside the
// list (a hand-edited Vandrel.ini) leaves them without one.
TEST_F(ApplyOptionsTest, ABrowsersIconChoiceOutsideTheListGivesNoPicture)
{
    QAction* preview = TCommandCatalogue::Of(window.get())->Action(QStringLiteral("ActToolBrowseB"));
    ASSERT_NE(preview, nullptr);
    // A valid choice comes first, so that the command has a picture and the choices below must
    // clear it. Entry 2 of BrowserIcon is the one this command follows.
    LumoOption.BrowserIcon[2] = 4;
    apply();
    EXPECT_FALSE(preview->icon().isNull());
    for (int choice : { 15, -1, 99 }) {
        LumoOption.BrowserIcon[2] = choice;
        apply();
        EXPECT_TRUE(preview->icon().isNull()) << choice;
    }
}

} // namespace

/*
 * Checks that the tabs, the document path list and the editors behind them stay matched while
 * documents are opened, moved, dragged and closed. Most tests open files 1.html to n.html, act
 * through the window's methods or through mouse events on the tab bar, and then compare the order
 * of names and the active index; expectInStep ties the tool tips to the path list. Others cover
 * captions and images, the window menu with its list dialog, and the selection modes of the active
 * editor. The option values that shape a caption are global and are set back by the fixture for
 * each test.
 */
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include "foundation/codes/docflags.h"
#include "tests/foundation/controls/filedialogs/uievents.h"

#include <QListWidget>
#include <QMenu>
#include <QTimer>

namespace {

// Cuts the temporary folder off the paths so that orders can be compared by short names. The
// untitled mark is not a path and passes through unchanged.
QStringList Names(const QStringList& list)
{
    QStringList out;
    for (const QString& p : list)
        out << (p == kUntitled ? p : QFileInfo(p).fileName());
    return out;
}

}  // namespace

class TabsTest : public MainWindowTest {
protected:
    // Opens n files named 1.html .. n.html (the first reuses the untitled tab).
    void openFiles(int n)
    {
        for (int i = 1; i <= n; ++i)
            ASSERT_TRUE(window->OpenFile(file(QStringLiteral("%1.html").arg(i), "<p>x</p>"), false));
    }
};

TEST_F(TabsTest, StartsWithOneUntitledTab)
{
    EXPECT_EQ(window->TabCount(), 1);
    EXPECT_EQ(paths(), QStringList{kUntitled});
    EXPECT_EQ(window->TabCaptionText(0), kUntitled);
    expectInStep();
}

TEST_F(TabsTest, PathListFollowsOpenMoveAndClose)
{
    openFiles(5);
    EXPECT_EQ(Names(paths()), (QStringList{"1.html", "2.html", "3.html", "4.html", "5.html"}));
    expectInStep();

    // The third of five to the left end: 3, 1, 2, 4, 5.
    window->SetActiveTab(2);
    window->ActTabMoveLeftExecute();
    EXPECT_EQ(Names(paths()), (QStringList{"3.html", "1.html", "2.html", "4.html", "5.html"}));
    EXPECT_EQ(window->ActiveTabIndex(), 0);
    expectInStep();

    // Shift moves by one place and Move goes to the end: 3.html steps from index 0 to 1, jumps to
    // 4, then steps back to 3.
    window->ActTabShiftRightExecute();
    EXPECT_EQ(Names(paths()), (QStringList{"1.html", "3.html", "2.html", "4.html", "5.html"}));
    window->ActTabMoveRightExecute();
    EXPECT_EQ(Names(paths()), (QStringList{"1.html", "2.html", "4.html", "5.html", "3.html"}));
    window->ActTabShiftLeftExecute();
    EXPECT_EQ(Names(paths()), (QStringList{"1.html", "2.html", "4.html", "3.html", "5.html"}));
    expectInStep();

    // Closing the active middle tab activates the one now at its index.
    window->SetActiveTab(1);
    window->ActFileCloseExecute();
    EXPECT_EQ(Names(paths()), (QStringList{"1.html", "4.html", "3.html", "5.html"}));
    EXPECT_EQ(window->ActiveTabIndex(), 1);
    // Closing the last tab activates the one before it.
    window->SetActiveTab(3);
    window->ActFileCloseExecute();
    EXPECT_EQ(window->ActiveTabIndex(), 2);
    expectInStep();
    // The captions must have followed the same moves and closes as the paths.
    for (int i = 0; i < window->TabCount(); ++i)
        EXPECT_EQ(window->TabCaptionText(i), QFileInfo(paths()[i]).fileName());
}

TEST_F(TabsTest, ClosingTheLastTabLeavesOneUntitledTab)
{
    // Both load settings are one above the code they stand for: 4 gives character code 3 and 3
    // gives line end code 2, as checked below.
    LumoOption.ConvKindLoad = 4;     // UTF-8 (code 3) as the load setting
    LumoOption.ConvRetKindLoad = 3;  // LF
    openFiles(1);
    // XHTML mode and the Perl highlighter are set so that the closing has something to undo; a
    // fresh tab would pass without any reset.
    active()->SetTag(SetXHTMLMode(true, active()->Tag()));
    window->SetEditorFountain(active(), fkPerl);
    window->ActFileCloseExecute();
    ASSERT_EQ(window->TabCount(), 1);
    EXPECT_EQ(paths(), QStringList{kUntitled});
    EXPECT_EQ(window->TabCaptionText(0), kUntitled);
    EXPECT_EQ(active()->TextLength().value, 0);
    EXPECT_FALSE(active()->Modified());
    EXPECT_EQ(active()->Fountain(), fkHTML);
    EXPECT_EQ(GetCharCode(active()->Tag()), 3);
    EXPECT_EQ(GetLineEndCode(active()->Tag()), 2);
    EXPECT_FALSE(IsXHTMLMode(active()->Tag()));
    expectInStep();
}

// Opening a file that already has a tab must switch to that tab, however the path is spelled. Tab
// 1 is activated before each attempt so that a return to index 0 is visible.
TEST_F(TabsTest, OpenTabIsActivatedNotOpenedTwice)
{
    openFiles(2);
    const QString first = paths()[0];
    window->SetActiveTab(1);
    EXPECT_TRUE(window->OpenFile(first, false));
    EXPECT_EQ(window->TabCount(), 2);
    EXPECT_EQ(window->ActiveTabIndex(), 0);
    // The same file through a relative name.
    window->SetActiveTab(1);
    // The current directory belongs to the whole process, so it is put back right after the call
    // that needs it.
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(tempPath(QString()));
    EXPECT_TRUE(window->OpenFile(QStringLiteral("1.html"), false));
    QDir::setCurrent(cwd);
    EXPECT_EQ(window->TabCount(), 2);
    EXPECT_EQ(window->ActiveTabIndex(), 0);
    // The same file through a path with "." and ".." parts.
    window->SetActiveTab(1);
    // Nothing in this test creates "sub", so the path has to be reduced to 1.html without that
    // folder being there.
    EXPECT_TRUE(window->OpenFile(tempPath(QStringLiteral("./sub/../1.html")), false));
    EXPECT_EQ(window->TabCount(), 2);
    EXPECT_EQ(window->ActiveTabIndex(), 0);
}

struct CaptionCase {
    const char* name;
    const char* fileName;
    bool tabExt, tabIcon, modified;
    const char* caption;  // as the user sees it
    int image;            // -1: not checked
};
void PrintTo(const CaptionCase& c, std::ostream* os)
{
    *os << c.name;
}

class CaptionTest : public MainWindowTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionTest, CaptionAndImage)
{
    const CaptionCase& c = GetParam();
    // The options are set before the file is opened, because no call to refresh the captions
    // follows.
    LumoOption.TabExt = c.tabExt;
    LumoOption.TabIcon = c.tabIcon;
    ASSERT_TRUE(window->OpenFile(file(QString::fromUtf8(c.fileName), "<p>x</p>"), false));
    if (c.modified) {
        // The caption and image checked below must change through the edit itself.
        uievents::keyClicks(active(), QStringLiteral("a"));
        ASSERT_TRUE(active()->Modified());
    }
    EXPECT_EQ(window->TabCaptionText(0).toStdString(), std::string(c.caption));
    if (c.image >= 0) {
        EXPECT_EQ(window->TabImageIndex(0), c.image);
    }
}

// Hiding the extension turns index.html into "index", but .htaccess keeps its name, as nothing
// would be left before the dot. A modified document gets the star only when icons are off; with
// icons the image changes instead, from 2 to 3 for HTML. A file without a highlighter shows image
// 0.
INSTANTIATE_TEST_SUITE_P(
    Tabs, CaptionTest,
    ::testing::Values(CaptionCase{"ExtensionShown", "index.html", true, true, false, "index.html", 2},
                      CaptionCase{"ExtensionHidden", "index.html", false, true, false, "index", 2},
                      CaptionCase{"DotFileKeepsName", ".htaccess", false, true, false, ".htaccess", 0},
                      CaptionCase{"ModifiedStarWithoutIcons", "index.html", false, false, true, "* index", -1},
                      CaptionCase{"ModifiedImageWithIcons", "index.html", false, true, true, "index", 3},
                      CaptionCase{"PerlImage", "a.cgi", true, true, true, "a.cgi", 9},
                      CaptionCase{"NoHighlighter", "a.txt", true, true, false, "a.txt", 0},
                      CaptionCase{"AmpersandShownAsItself", "a&b.html", true, true, false, "a&b.html", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A single & in a tab text marks a shortcut letter in Qt and is not drawn, so the strip needs it
// doubled. TabCaptionText in the table above gives the name as the user reads it.
TEST_F(TabsTest, AmpersandIsEscapedForTheTabBar)
{
    ASSERT_TRUE(window->OpenFile(file(QStringLiteral("R&D.html"), "x"), false));
    EXPECT_EQ(window->PageControlMain()->tabText(0), QStringLiteral("R&&D.html"));
}

TEST_F(TabsTest, ChangeInBackgroundTabUpdatesThatTab)
{
    openFiles(2);
    LumoOption.TabIcon = true;
    // The tabs were already open when the option changed, so their captions have to be rebuilt by
    // hand.
    window->UpdateAllTabCaptions();
    window->SetActiveTab(1);
    TVellEditorEx* background = window->GetTabEditor(0);
    // The edit goes to tab 0 while tab 1 is active. The image must change on the tab that owns the
    // editor, 3 for tab 0, and stay 2 on the active one.
    background->SetSelText(SjisString("new"));
    EXPECT_TRUE(background->Modified());
    EXPECT_EQ(window->TabImageIndex(0), 3);
    EXPECT_EQ(window->TabImageIndex(1), 2);
}

// Just tab 0 exists here, so these indexes are all out of range. Lookups give null, saving and
// closing report false, and the caption update has to return quietly.
TEST_F(TabsTest, OutOfRangeTabIndexesAreIgnored)
{
    EXPECT_EQ(window->GetTabEditor(5), nullptr);
    EXPECT_EQ(window->GetTabEditor(-3), nullptr);
    window->UpdateTabCaption(7);
    EXPECT_FALSE(window->SaveDocument(tempPath(QStringLiteral("x.html")), 4));
    EXPECT_FALSE(window->QueryCloseDocument(9));
    expectInStep();
}

TEST_F(TabsTest, NextAndPreviousWrapAround)
{
    openFiles(3);
    window->SetActiveTab(2);
    window->ActTabNextExecute();
    EXPECT_EQ(window->ActiveTabIndex(), 0);
    window->ActTabPrevExecute();
    EXPECT_EQ(window->ActiveTabIndex(), 2);
    window->UpdateCommandStates();
    EXPECT_FALSE(window->Action(QStringLiteral("ActTabShiftRight"))->isEnabled());
    EXPECT_TRUE(window->Action(QStringLiteral("ActTabShiftLeft"))->isEnabled());
    // No UpdateCommandStates call follows, so switching the tab has to bring the states up to date
    // by itself.
    window->SetActiveTab(0);
    EXPECT_FALSE(window->Action(QStringLiteral("ActTabMoveLeft"))->isEnabled());
}

TEST_F(TabsTest, DraggingATabMovesItAndKeepsThePathListInStep)
{
    openFiles(4);
    window->show();
    // The tab rectangles are read below, so the pending show and layout events are processed
    // first.
    QApplication::processEvents();
    QTabBar* strip = window->PageControlMain()->tabBar();
    window->SetActiveTab(0);
    const QPoint from = strip->tabRect(0).center();
    const QPoint to = strip->tabRect(2).center();
    uievents::mousePress(strip, from);
    EXPECT_EQ(window->DragTargetTab, -1);
    // Two pixels are too few to start a drag, so a slightly unsteady click does not move a tab.
    uievents::mouseMove(strip, from + QPoint(2, 0), Qt::LeftButton);  // under the threshold
    uievents::mouseMove(strip, to, Qt::LeftButton);
    // The target is the index under the pointer. Dropping tab 0 on index 2 takes 1.html out and
    // puts it back at 2, giving 2, 3, 1, 4, and it stays the active one.
    EXPECT_EQ(window->DragTargetTab, 2);
    uievents::mouseRelease(strip, to);
    EXPECT_EQ(Names(paths()), (QStringList{"2.html", "3.html", "1.html", "4.html"}));
    EXPECT_EQ(window->ActiveTabIndex(), 2);
    expectInStep();

    // Dropped on itself or outside every tab: nothing moves.
    const QPoint self = strip->tabRect(2).center();
    // The first drag ends eight pixels lower in the same tab, the second near the right end of the
    // strip, past the last tab.
    uievents::mousePress(strip, self);
    uievents::mouseMove(strip, self + QPoint(0, 8), Qt::LeftButton);
    uievents::mouseRelease(strip, self + QPoint(0, 8));
    uievents::mousePress(strip, self);
    uievents::mouseMove(strip, QPoint(strip->width() - 2, self.y()), Qt::LeftButton);
    uievents::mouseRelease(strip, QPoint(strip->width() - 2, self.y()));
    EXPECT_EQ(Names(paths()), (QStringList{"2.html", "3.html", "1.html", "4.html"}));
    expectInStep();
}

TEST_F(TabsTest, WindowMenuListsNineTabsAndTheListDialogBeyond)
{
    openFiles(9);
    // The popup handler fills the list, so it has to run again after tabs were added.
    window->MenuWindowPopup();
    EXPECT_EQ(window->WindowListItems().size(), 9);
    EXPECT_EQ(window->WindowListItems()[0]->text(), QStringLiteral("&1 1.html"));
    // The file opened last is active, which is index 8 of nine.
    EXPECT_TRUE(window->WindowListItems()[8]->isChecked());

    ASSERT_TRUE(window->OpenFile(file(QStringLiteral("10.html"), "x"), false));
    window->MenuWindowPopup();
    // With ten tabs the menu still lists nine, and the tenth item opens the list dialog.
    ASSERT_EQ(window->WindowListItems().size(), 10);
    EXPECT_EQ(window->WindowListItems()[9]->text(), QStringLiteral("その他のウインドウ(&M)..."));
    window->WindowListItems()[3]->trigger();
    EXPECT_EQ(window->ActiveTabIndex(), 3);

    // The window list dialog: its list shows every tab; OK selects the chosen one.
    QStringList listed;
    // The trigger below blocks in the modal dialog, so the timer is armed beforehand and fires in
    // the dialog's own event loop. The references stay valid, since the trigger does not return
    // until the dialog has closed.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<TFormWindowList*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        for (int i = 0; i < dlg->ListWindowList->count(); ++i)
            listed << dlg->ListWindowList->item(i)->text();
        // The list keeps its smallest size: 321 x 231 inside the frame.
        EXPECT_EQ(dlg->minimumSize(), QSize(321, 231));
        dlg->resize(100, 100);
        // The larger of both sizes equals the actual size only if neither side fell below 321 x
        // 231.
        EXPECT_EQ(dlg->size().expandedTo(QSize(321, 231)), dlg->size());
        dlg->ListWindowList->setCurrentRow(9);
        dlg->ButtonOKClick();
    });
    window->WindowListItems()[9]->trigger();
    EXPECT_EQ(listed.size(), 10);
    EXPECT_EQ(window->ActiveTabIndex(), 9);
}

// Each letter of the window menu and the tab menu picks one command.
TEST_F(TabsTest, WindowAndTabMenusGiveEveryCommandItsOwnLetter)
{
    // Ten tabs bring the list dialog's item with its letter M into the window menu, so that it is
    // compared as well.
    openFiles(10);
    window->MenuWindowPopup();
    for (QMenu* menu : { window->MenuWindow, window->PopupMenuTab }) {
        QHash<QChar, QString> owners;
        for (QAction* a : menu->actions()) {
            const QString text = a->text();
            const qsizetype amp = text.indexOf(QLatin1Char('&'));
            if (a->isSeparator() || amp < 0 || amp + 1 >= text.size())
                continue;
            // Menu letters work without regard to case, so "&m" and "&M" count as the same one.
            const QChar letter = text.at(amp + 1).toUpper();
            EXPECT_FALSE(owners.contains(letter)) << menu->objectName().toStdString() << ": "
                                                  << owners.value(letter).toStdString() << " and "
                                                  << text.toStdString();
            owners.insert(letter, text);
        }
    }
}

// caret is an offset from 0 into text, and selected is what must be marked afterwards, empty when
// the call refuses.
struct TagCase {
    const char* name;
    const char* text;
    int caret;
    bool tagOnly, anyTag;
    bool result;
    const char* selected;
};
void PrintTo(const TagCase& c, std::ostream* os)
{
    *os << c.name;
}
class SelectTagTest : public MainWindowTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(SelectTagTest, Selects)
{
    const TagCase& c = GetParam();
    active()->LoadText(SjisString(c.text));
    active()->SetSelStart(ed::DocOffset(c.caret));
    EXPECT_EQ(window->SelectTagAtCaret(c.tagOnly, c.anyTag), c.result);
    EXPECT_EQ(active()->SelText().bytes(), std::string(c.selected));
}

// In "ab<b class=x>c</b>" the tag begins at 2, so caret 4 lies inside it and the whole tag is
// selected. In "ab<b>c</b>" caret 7 falls in the end tag, which is refused. A comment is taken
// only with anyTag, and the plain run "abc" only when tagOnly is off.
INSTANTIATE_TEST_SUITE_P(
    Tabs, SelectTagTest,
    ::testing::Values(TagCase{"StartTag", "ab<b class=x>c</b>", 4, true, false, true, "<b class=x>"},
                      TagCase{"EndTagRefused", "ab<b>c</b>", 7, true, false, false, ""},
                      TagCase{"CommentRefused", "<!-- x -->", 2, true, false, false, ""},
                      TagCase{"CommentWithAnyTag", "<!-- x -->", 2, true, true, true, "<!-- x -->"},
                      TagCase{"TextRunRefused", "abc<b>", 1, true, false, false, ""},
                      TagCase{"TextRunWhenNotTagOnly", "abc<b>", 1, false, false, true, "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

// Box selection needs the free caret and switches it on if it is off. The flag in the editor's tag
// records that it was forced, so leaving the mode knows to switch it off again.
TEST_F(TabsTest, BoxSelectionRestoresOnlyAFreeCaretItForced)
{
    TVellEditorEx* ed = active();
    ed->SetFreeCaret(false);
    window->SetRectSelect(ed, true);
    EXPECT_EQ(ed->SelectionMode(), smBox);
    EXPECT_TRUE(ed->FreeCaret());
    EXPECT_TRUE(IsForcedFreeCaret(ed->Tag()));
    window->LeaveRectSelect();
    EXPECT_EQ(ed->SelectionMode(), smLine);
    EXPECT_FALSE(ed->FreeCaret());
    EXPECT_FALSE(IsForcedFreeCaret(ed->Tag()));

    // Here the free caret was on beforehand, so no flag is set and it has to stay on after box
    // selection ends.
    ed->SetFreeCaret(true);
    window->SetRectSelect(ed, true);
    EXPECT_FALSE(IsForcedFreeCaret(ed->Tag()));
    window->SetRectSelect(ed, false);
    EXPECT_TRUE(ed->FreeCaret());
}

/*
 * Tests the frame around the editor: status bar panels, command states, idle work, completion
 * requests, the tab menu and themes. The main window is built with its parts, then a test changes
 * a document, an option or the clipboard, runs one idle pass by hand and reads the panels or
 * actions. That order matters, because much of what the user sees is refreshed in the idle pass
 * and not when the document changes. Hints and messages are the exception and reach the message
 * panel at once. Options and the completion request are globals, so the tests set what they depend
 * on first, and some put it back at the end.
 */
#include "foundation/codes/docflags.h"
#include "foundation/tags/taginsert.h"
#include "frame/app/mainwindowparts.h"
#include "frame/chrome/commandstates.h"
#include "frame/chrome/idlework.h"
#include "frame/chrome/statusbar.h"
#include "frame/chrome/themes.h"
#include "foundation/tags/completionrequest.h"
#include "foundation/controls/fourthtabset.h"
#include "platform/ui/idle.h"
#include "tagdialogs/completion/formautocomplete.h"
#include "tests/foundation/controls/uitest.h"
#include "tests/frame/mainwindow/mainwindowfixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QStatusTipEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs a single idle pass synchronously, so a test decides exactly when states are refreshed and
// can also look at them before the refresh.
void idle()
{
    ui::IdleDispatcher::Instance().RunOnce();
}

// The window as the program builds it, with all its parts.
class ChromeTest : public MainWindowTest {
protected:
    TFormVandrelMain::Parts windowParts() const override { return &AddMainWindowParts; }
    TStatusBarMain* bar() { return TStatusBarMain::Of(window.get()); }
    QAction* action(const char* name) { return window->findChild<QAction*>(QLatin1String(name)); }
    // sendEvent delivers the tip before it returns, so the message panel can be read on the next
    // line without an idle pass.
    void hint(const QString& text)
    {
        QStatusTipEvent tip(text);
        QCoreApplication::sendEvent(window.get(), &tip);
    }
    // Text from the input method, as the user commits it.
    static void commit(QWidget* editor, const QString& text)
    {
        QInputMethodEvent e;
        e.setCommitString(text);
        QCoreApplication::sendEvent(editor, &e);
    }
    // Sends just the double-click event to the panel's label, with no press or release before it.
    // Label and event coordinates must agree, hence the mapping of the same centre point to global
    // coordinates.
    void doubleClick(int panel)
    {
        QLabel* label = bar()->PanelLabel(panel);
        const QPoint p = label->rect().center();
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(p), QPointF(label->mapToGlobal(p)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &e);
    }
};

// ------------------------------------------------------------ status bar texts

struct PanelCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    // Index of the character code as SetCharCode takes it; the table runs from 0 (SJIS) to 5
    // (UTF-16LE).
    int charCode;
    // Index of the line end: 0 is CRLF, 1 is CR, 2 is LF.
    int lineEnd;
    bool xhtml;
    bool modified;
    bool overwrite;
    // Counted from 0, while the panels count from 1: row 1, col 4 is shown as "2行" and "5桁".
    int row, col;  // caret
    const char* line;
    const char* column;
    const char* code;
    const char* lineEndName;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PanelCase. A failure then prints the case's name instead of its raw bytes.
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

class StatusBarPanels : public ChromeTest, public ::testing::WithParamInterface<PanelCase> {};

// Sets up the document first and runs one idle pass afterwards; every panel is then compared with
// the state the editor was given.
TEST_P(StatusBarPanels, ShowTheActiveDocument)
{
    const PanelCase& c = GetParam();
    TVellEditorEx* editor = window->GetActiveEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(bar(), nullptr);
    // The text has to be there before the caret is placed. The deepest position in the table, row
    // 2 and col 11, lies on "  third line", which is 12 characters long.
    editor->SetText(cp932::fromUtf8("line one\r\nline two\r\n  third line\r\n"));
    editor->SetModified(c.modified);
    editor->SetOverWrite(c.overwrite);
    editor->SetRowCol(c.row, c.col);
    // The three settings share one tag value: each call takes the tag so far and returns it with
    // its own setting added, starting from 0.
    editor->SetTag(SetXHTMLMode(c.xhtml, SetLineEndCode(c.lineEnd, SetCharCode(c.charCode, 0))));
    idle();
    EXPECT_EQ(bar()->PanelText(TStatusBarMain::pnLine), QString::fromUtf8(c.line));
    EXPECT_EQ(bar()->PanelText(TStatusBarMain::pnColumn), QString::fromUtf8(c.column));
    // The wording is the same for a changed and an unchanged document; the enabled state on the
    // next line tells them apart. The overwrite panel works the same way.
    EXPECT_EQ(bar()->PanelText(TStatusBarMain::pnModified), QStringLiteral("変更あり"));
    EXPECT_EQ(bar()->PanelEnabled(TStatusBarMain::pnModified), c.modified);
    EXPECT_EQ(bar()->PanelText(TStatusBarMain::pnOverwrite), QStringLiteral("上書"));
    EXPECT_EQ(bar()->PanelEnabled(TStatusBarMain::pnOverwrite), c.overwrite);
    EXPECT_EQ(bar()->PanelText(TStatusBarMain::pnCode), QString::fromLatin1(c.code));
    EXPECT_EQ(bar()->PanelText(TStatusBarMain::pnLineEnd), QString::fromLatin1(c.lineEndName));
    EXPECT_EQ(bar()->PanelEnabled(TStatusBarMain::pnXhtml), c.xhtml);
    // The title is the same in the modified cases too, so it carries no mark for unsaved changes.
    EXPECT_EQ(window->windowTitle(), QGuiApplication::applicationDisplayName() + QStringLiteral(" - (無題)"));
}

// Between them the rows use each character code from 0 to 5 and each line end from 0 to 2. A new
// code needs a row here and a name in CharCodeName.
INSTANTIATE_TEST_SUITE_P(
    Table, StatusBarPanels,
    ::testing::Values(PanelCase{"fresh_sjis_crlf", 0, 0, false, false, false, 0, 0, "1行", "1桁", "SJIS", "CRLF"},
                      PanelCase{"jis_cr_modified", 1, 1, false, true, false, 1, 4, "2行", "5桁", "JIS", "CR"},
                      PanelCase{"euc_lf_overwrite", 2, 2, false, false, true, 2, 11, "3行", "12桁", "EUC", "LF"},
                      PanelCase{"utf8_xhtml", 3, 0, true, false, false, 0, 3, "1行", "4桁", "UTF-8", "CRLF"},
                      PanelCase{"utf8n", 4, 2, false, true, true, 2, 0, "3行", "1桁", "UTF-8N", "LF"},
                      PanelCase{"utf16le_xhtml", 5, 1, true, true, false, 1, 0, "2行", "1桁", "UTF-16LE", "CR"}),
    [](const auto& info) { return std::string(info.param.name); });

// Panel widths come from a sample text in the bar's own font plus 16 pixels, so the expected
// values are computed from the same font metrics and hold for whatever font the machine has.
TEST_F(ChromeTest, PanelWidthsAndAlignment)
{
    const QFontMetrics fm(bar()->font());
    EXPECT_EQ(bar()->PanelLabel(TStatusBarMain::pnLine)->width(), fm.horizontalAdvance(QStringLiteral("000000行")) + 16);
    EXPECT_EQ(bar()->PanelLabel(TStatusBarMain::pnCode)->width(), fm.horizontalAdvance(QStringLiteral("XXXXXX")) + 16);
    // alignment() is a set of flags that may also hold a vertical part, so one bit is tested
    // instead of comparing the whole value.
    EXPECT_TRUE(bar()->PanelLabel(TStatusBarMain::pnLine)->alignment() & Qt::AlignRight);
    EXPECT_TRUE(bar()->PanelLabel(TStatusBarMain::pnXhtml)->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(bar()->height(), fm.height() + 7);
    // 6 and 3 are one past the last index used in the table above; an unknown index gives an empty
    // name.
    EXPECT_EQ(TStatusBarMain::CharCodeName(6), QString());
    EXPECT_EQ(TStatusBarMain::LineEndName(3), QString());
}

// ------------------------------------------------------------ message panel

TEST_F(ChromeTest, BoldMessageGivesWayToTheNextHintOrAfterFiveSeconds)
{
    // A hint has the form "short|long" and the panel shows the part after the bar. A hint without
    // a bar, such as "保存" below, is shown whole.
    hint(QStringLiteral("開く|ファイルを開きます"));
    EXPECT_EQ(bar()->PanelText(TStatusBarMain::pnMessage), QStringLiteral("ファイルを開きます"));
    EXPECT_FALSE(bar()->MessageBold());

    // A message takes the panel from the hint, turns it bold and starts the timer that will take
    // it away again.
    ShowStatusMessage(window.get(), QStringLiteral("検索文字列 abc が見つかりません。"));
    EXPECT_TRUE(bar()->MessageBold());
    EXPECT_EQ(bar()->PanelText(TStatusBarMain::pnMessage), QStringLiteral("検索文字列 abc が見つかりません。"));
    EXPECT_TRUE(bar()->TimerMessageErase()->isActive());
    EXPECT_EQ(bar()->TimerMessageErase()->interval(), 5000);
    // The same hint again is no change: the message stays.
    hint(QStringLiteral("開く|ファイルを開きます"));
    EXPECT_TRUE(bar()->MessageBold());

    // Another control's hint replaces it.
    hint(QStringLiteral("保存"));
    EXPECT_FALSE(bar()->MessageBold());
    EXPECT_EQ(bar()->PanelText(TStatusBarMain::pnMessage), QStringLiteral("保存"));

    // The timer puts the current hint back ("nil" counts as none).
    hint(QStringLiteral("x|nil"));
    ShowStatusMessage(window.get(), QStringLiteral("12 個の置換を行いました。"));
    // Shortens the timer that is already running, so the wait below takes milliseconds instead of
    // the five seconds checked above.
    bar()->TimerMessageErase()->setInterval(5);
    ASSERT_TRUE(uitest::waitFor([&] { return !bar()->MessageBold(); }));
    EXPECT_EQ(bar()->PanelText(TStatusBarMain::pnMessage), QString());
    // The timer has to stop once it has fired, or it would go on rewriting the panel.
    EXPECT_FALSE(bar()->TimerMessageErase()->isActive());
    // Qt's own message line never hides the panels.
    EXPECT_TRUE(bar()->currentMessage().isEmpty());
}

TEST_F(ChromeTest, RefusedInputIsToldInBold)
{
    TVellEditorEx* editor = window->GetActiveEditor();
    // Hangul has no place in code page 932, the encoding of the editor's text, so the character is
    // refused and the document stays empty.
    commit(editor, QStringLiteral("한"));
    EXPECT_EQ(editor->Text(), SjisString(""));
    EXPECT_TRUE(bar()->MessageBold());
    EXPECT_EQ(bar()->PanelText(TStatusBarMain::pnMessage), RefusedInputMessage(QStringLiteral("한")));
    // A second tab's editor reports too.
    TVellEditorEx* second = window->NewEditorTab(QStringLiteral("(無題)"), false);
    // The new tab must be the active one, since the commit below is meant to go through an editor
    // made after the window was built.
    ASSERT_EQ(window->GetActiveEditor(), second);
    // Replaces the first refusal with a plain hint, so the text read next can only come from the
    // second editor.
    hint(QStringLiteral("x"));
    commit(second, QStringLiteral("😀"));
    EXPECT_EQ(bar()->PanelText(TStatusBarMain::pnMessage), RefusedInputMessage(QStringLiteral("😀")));
}

// ------------------------------------------------------------ double clicks

TEST_F(ChromeTest, DoubleClicksRunThePanelsCommands)
{
    TVellEditorEx* editor = window->GetActiveEditor();
    // The double click switches the editor's mode directly, so no idle pass is needed to see it.
    // The panel's own look follows at the next pass, as the XHTML check below shows.
    doubleClick(TStatusBarMain::pnOverwrite);
    EXPECT_TRUE(editor->OverWrite());
    doubleClick(TStatusBarMain::pnOverwrite);
    EXPECT_FALSE(editor->OverWrite());

    doubleClick(TStatusBarMain::pnXhtml);
    EXPECT_TRUE(IsXHTMLMode(*editor));
    idle();
    EXPECT_TRUE(bar()->PanelEnabled(TStatusBarMain::pnXhtml));

    // The dialogs' commands: their handlers are taken off, so that only the
    // road to them is seen.
    int goLine = 0, codeSet = 0;
    // Each command is paired with a pointer to its counter, so one loop can prepare both.
    for (auto [name, counter] : {std::pair{"ActViewGoLine", &goLine}, std::pair{"ActFileCodeSet", &codeSet}}) {
        QAction* a = action(name);
        ASSERT_NE(a, nullptr) << name;
        // Null for receiver and method drops every connection of this signal. It must come before
        // the connect below, which it would otherwise undo as well.
        QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
        QObject::connect(a, &QAction::triggered, [counter] { ++*counter; });
    }
    doubleClick(TStatusBarMain::pnLine);
    doubleClick(TStatusBarMain::pnColumn);
    doubleClick(TStatusBarMain::pnCode);
    doubleClick(TStatusBarMain::pnLineEnd);
    doubleClick(TStatusBarMain::pnModified);  // nothing
    // Two panels lead to each command: line and column to the first, code and line end to the
    // second. The double click on the modified panel adds to neither count.
    EXPECT_EQ(goLine, 2);
    EXPECT_EQ(codeSet, 2);
}

// ------------------------------------------------------------ command states

struct StateCase {
    const char* name;
    // Chooses how the test prepares the document: an untouched new one, a file set to read-only,
    // edited text with a selection, or a file starting with an XML declaration.
    enum Doc { Empty, ReadOnly, Selected, Xhtml } doc;
    // Expected states. "cut" also stands for copy and the conversion command, and "stripTags" for
    // both tag removal commands, since these share a condition.
    bool undo, cut, stripTags, reload, xhtmlTick;
};
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class CommandStateTable : public ChromeTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(CommandStateTable, FollowTheActiveDocument)
{
    const StateCase& c = GetParam();
    // Must be set before the file is opened: the XML declaration then switches the document to
    // XHTML, while the plain HTML file stays as it is.
    LumoOption.AutoXHTML = true;
    LastInsertOpen = SjisString();  // nothing inserted yet in this run
    QGuiApplication::clipboard()->clear();
    // The read-only case loads a file as well, which is why reloading is expected to be enabled
    // there although editing is not.
    if (c.doc == StateCase::ReadOnly || c.doc == StateCase::Xhtml) {
        const QString path = file(QStringLiteral("doc.html"),
                                  c.doc == StateCase::Xhtml ? QByteArray("<?xml version=\"1.0\"?>\r\n<html>\r\n")
                                                            : QByteArray("<p>text</p>\r\n"));
        ASSERT_TRUE(window->OpenFile(path, false));
    }
    TVellEditorEx* editor = window->GetActiveEditor();
    if (c.doc == StateCase::ReadOnly)
        editor->SetReadOnly(true);
    if (c.doc == StateCase::Selected) {
        editor->SetText(cp932::fromUtf8("<b>x</b>"));
        commit(editor, QStringLiteral("y"));  // something to undo
        // The selection is made after the commit, because committed text would normally replace
        // it.
        editor->SetSelStart(ed::DocOffset(0));
        editor->SetSelLength(4);
    }
    idle();
    EXPECT_EQ(action("ActEditUndo")->isEnabled(), c.undo);
    EXPECT_EQ(action("ActEditCut")->isEnabled(), c.cut);
    EXPECT_EQ(action("ActEditCopy")->isEnabled(), c.cut);
    EXPECT_EQ(action("ActEditConvZen")->isEnabled(), c.cut);
    EXPECT_EQ(action("ActExtTagRemove")->isEnabled(), c.stripTags);
    EXPECT_EQ(action("ActExtTagRemoveLR")->isEnabled(), c.stripTags);
    EXPECT_EQ(action("ActFileReload")->isEnabled(), c.reload);
    EXPECT_EQ(action("ActToolXhtmlMode")->isChecked(), c.xhtmlTick);
    EXPECT_FALSE(action("ActEditPaste")->isEnabled());  // the clipboard is empty
    // Compared with the tab count instead of a fixed value, so the check holds whether opening a
    // file reuses the first tab or adds another.
    EXPECT_TRUE(action("ActTabNext")->isEnabled() == (window->TabCount() != 1));
    // Follows from LastInsertOpen being emptied above; with no earlier insertion there is nothing
    // to repeat.
    EXPECT_FALSE(action("ActToolTagReinsert")->isEnabled());
}

// The flags stand in the order undo, cut, stripTags, reload, xhtmlTick. "selected", for example,
// expects the first three on and reload off, as its text never came from a file.
INSTANTIATE_TEST_SUITE_P(Table, CommandStateTable,
                         ::testing::Values(StateCase{"empty", StateCase::Empty, false, false, false, false, false},
                                           StateCase{"read_only", StateCase::ReadOnly, false, false, false, true, false},
                                           StateCase{"selected", StateCase::Selected, true, true, true, false, false},
                                           StateCase{"xhtml", StateCase::Xhtml, false, false, false, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Changes selection, tag and clipboard inside one tab and expects the commands to follow at the
// next pass, with no tab change to trigger it.
TEST_F(ChromeTest, StatesFollowEveryIdleNotOnlyTabChanges)
{
    TVellEditorEx* editor = window->GetActiveEditor();
    editor->SetText(cp932::fromUtf8("<b>x</b>"));
    idle();
    // Text alone is not enough for tag removal; it takes a selection.
    EXPECT_FALSE(action("ActExtTagRemove")->isEnabled());
    editor->SelectAll();
    idle();
    EXPECT_TRUE(action("ActExtTagRemove")->isEnabled());
    // Starts from the editor's present tag, so its character code and line end are kept while the
    // XHTML setting changes.
    editor->SetTag(SetXHTMLMode(true, editor->Tag()));
    idle();
    EXPECT_TRUE(action("ActToolXhtmlMode")->isChecked());

    // The clipboard's text enables pasting at the next pass.
    QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
    idle();
    EXPECT_TRUE(action("ActEditPaste")->isEnabled());
    EXPECT_TRUE(action("ActEditPasteRect")->isEnabled());
    QGuiApplication::clipboard()->clear();
    idle();
    EXPECT_FALSE(action("ActEditPaste")->isEnabled());

    // A command that appears later gets its rule's state too (the indent
    // command as if its part came after the first pass).
    delete action("ActEditIndent");
    // This pass runs with the command missing, so the state rules must cope with an absent action
    // and must not use a pointer remembered from an earlier pass.
    idle();
    auto* late = new QAction(window.get());
    late->setObjectName(QStringLiteral("ActEditIndent"));
    idle();
    // The rule finds the new action by its object name. It is enabled because the SelectAll above
    // still holds.
    EXPECT_TRUE(late->isEnabled());  // selected
    editor->SetSelLength(0);
    idle();
    EXPECT_FALSE(late->isEnabled());

    // The status bar's own command.
    EXPECT_TRUE(action("ActViewStatusbar")->isChecked());
    action("ActViewStatusbar")->trigger();
    idle();
    // isHidden reports whether the bar itself was hidden, whereas isVisible would also be false
    // when its window is not on screen.
    EXPECT_TRUE(bar()->isHidden());
    EXPECT_FALSE(action("ActViewStatusbar")->isChecked());
}

// ------------------------------------------------------------ idle work

TEST_F(ChromeTest, IdleWorkRunsInOrderAndCanBeTakenOver)
{
    TIdleWork& work = TIdleWork::Of(*window);
    std::vector<std::string> steps;
    // The flags are requests and the callbacks are what the pass runs for them. Replacing the
    // callbacks records the order without opening real windows.
    work.FirstIdle = true;
    work.OnSideBarFirstStart = [&] { steps.push_back("sidebar"); };
    work.FreeShortcutViewOnIdle = true;
    work.OnFreeShortcutView = [&] { steps.push_back("shortcuts"); };
    CompletionPending = true;
    // The completion step is asked for by CompletionPending, with no popup marked as open at the
    // start.
    CompletionOpen = false;
    work.OnCompletionPopup = [&] { steps.push_back("completion"); };
    idle();
    EXPECT_EQ(steps, (std::vector<std::string>{"sidebar", "shortcuts", "completion"}));
    EXPECT_FALSE(work.FirstIdle);
    EXPECT_FALSE(CompletionPending);
    // The idle work marks the popup as open itself, since the callback put in here does nothing
    // but record its step.
    EXPECT_TRUE(CompletionOpen);
    steps.clear();
    idle();
    EXPECT_TRUE(steps.empty());  // each step once per request

    // A window takes the idle time over: the main window's work waits.
    int taken = 0;
    // The callback refers to a local variable, so the token has to be handed back before the test
    // ends.
    const int token = ui::IdleDispatcher::Instance().TakeOver([&] { ++taken; });
    window->GetActiveEditor()->SetModified(true);
    idle();
    EXPECT_EQ(taken, 1);
    // The document is already modified, but the panel still shows the old state because the main
    // window's pass did not run.
    EXPECT_FALSE(bar()->PanelEnabled(TStatusBarMain::pnModified));
    ui::IdleDispatcher::Instance().HandBack(token);
    ui::IdleDispatcher::Instance().HandBack(token);  // twice changes nothing
    idle();
    EXPECT_EQ(taken, 1);
    EXPECT_TRUE(bar()->PanelEnabled(TStatusBarMain::pnModified));
    // No real popup exists that could clear this global when it closes, so the test clears it
    // itself.
    CompletionOpen = false;
}

TEST_F(ChromeTest, TipsRunAtTheFirstIdleWhenAskedFor)
{
    for (bool view : {true, false}) {
        // The setting is written before FormShow and is the one thing that differs between the two
        // rounds.
        window->Ini().WriteBool(QStringLiteral("Tips"), QStringLiteral("View"), view);
        window->FormShow({});
        int tips = 0;
        auto* a = new QAction(window.get());
        a->setObjectName(QStringLiteral("ActHelpTips"));
        QObject::connect(a, &QAction::triggered, [&tips] { ++tips; });
        idle();
        // The second pass shows that the request is used up by the first: the count must be 1, not
        // 2.
        idle();
        EXPECT_EQ(tips, view ? 1 : 0) << view;
        EXPECT_FALSE(TIdleWork::Of(*window).TipsOnIdle);
        // Removes the action before the next round makes another of the same name, and before the
        // counter it refers to goes out of scope.
        delete a;
    }
}

TEST_F(ChromeTest, TypingALessThanPopsUpTheElementListAtTheNextIdle)
{
    window->show();
    // Focus and the popup's visibility below need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    TVellEditorEx* editor = window->GetActiveEditor();
    editor->setFocus();
    // The round with the option off comes first, so no popup from the other round can be found by
    // mistake.
    for (bool on : {false, true}) {
        LumoOption.TagAutoComp = on;
        editor->SetText(SjisString("x"));
        editor->SetSelStart(ed::DocOffset(1));
        QTest::keyClick(editor, '<');
        idle();
        auto* popup = window->findChild<TFormAutoComplete*>();
        ASSERT_EQ(popup != nullptr, on);
        EXPECT_EQ(CompletionOpen, on);
        EXPECT_EQ(editor->Text(), SjisString("x<")); // the "<" is typed in any case
        if (!popup)
            continue;
        EXPECT_TRUE(popup->isVisible());
        EXPECT_EQ(popup->Mode, 0);
        // "ta" narrows the list to "table", and Return inserts it. The "<" already typed is kept,
        // not doubled: "x<" becomes "x<table></table>".
        QTest::keyClicks(popup->EditComplete, QStringLiteral("ta"));
        QTest::keyClick(popup->EditComplete, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(editor->Text(), SjisString("x<table></table>"));
        EXPECT_FALSE(CompletionOpen);
        // Deferred deletions may stay queued through processEvents, so they are delivered
        // explicitly before checking that the popup is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window->findChild<TFormAutoComplete*>(), nullptr);
    }
}

// Looks at the request itself and so runs no idle pass, which would use it up. Inside a tag
// Ctrl+Space asks for attributes, after "<" for elements, and in plain text it just types a space.
TEST_F(ChromeTest, CtrlSpaceAsksForCompletionInAnHtmlDocument)
{
    LumoOption.TagAutoComp = true;
    TVellEditorEx* editor = window->GetActiveEditor();
    struct Case {
        const char* text;
        int caret;
        const char* after;
        int mode;
        bool pending;
    };
    // In the first case caret 9 lies just before ">", so a space is added there and mode 1 is
    // asked for. In the second the text stays as it is. In the third the caret is behind the
    // finished tag.
    for (const Case& c : {Case{"<a href=x>", 9, "<a href=x >", 1, true}, Case{"a<", 2, "a<", 0, true},
             Case{"<p>", 3, "<p> ", 0, false}}) {
        // Clears what the previous round asked for, or the last case could see an old pending
        // request.
        ResetCompletionRequest();
        editor->SetText(SjisString(c.text));
        editor->SetSelStart(ed::DocOffset(c.caret));
        QTest::keyClick(editor, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(editor->Text(), SjisString(c.after)) << c.text;
        EXPECT_EQ(CompletionPending, c.pending) << c.text;
        if (!c.pending)
            continue;
        EXPECT_EQ(CompletionMode, c.mode) << c.text;
        if (c.mode == 1) {
            EXPECT_EQ(CompletionElement, SjisString("a"));
            // The names in the tag are collected in upper case with the element's own name first,
            // while CompletionElement keeps the spelling of the text.
            EXPECT_EQ(CompletionAttrNames, (std::vector<SjisString>{SjisString("A"), SjisString("HREF")}));
        }
    }
    ResetCompletionRequest();
}

// ------------------------------------------------------------ tab menu, themes

TEST_F(ChromeTest, TabMenuHoldsEditModeXhtmlAndWrap)
{
    QMenu* menu = window->PopupMenuTab;
    // Emitted by hand, so whatever prepares the menu on opening runs without the menu popping up.
    emit menu->aboutToShow();
    QStringList names;
    QMenu* modes = nullptr;
    for (QAction* a : menu->actions()) {
        // A submenu's entry is known by the object name of its menu, not of its action; separators
        // are left out of the list.
        if (a->menu()) {
            modes = a->menu();
            names << a->menu()->objectName();
        } else if (!a->isSeparator()) {
            names << a->objectName();
        }
    }
    // Needed before mid() below, whose start would be negative with fewer than three names.
    // Entries ahead of the last three are left free to change.
    ASSERT_GE(names.size(), 3);
    EXPECT_EQ(names.mid(names.size() - 3),
              (QStringList{QStringLiteral("MenuTabViewColor"), QStringLiteral("ActToolXhtmlMode"), QStringLiteral("ActViewWrap")}));
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->actions().size(), 6);
    idle();
    EXPECT_TRUE(action("ActViewColorHTML")->isChecked());  // a new document is HTML
    action("ActViewColorPerl")->trigger();
    // The mode changes in the editor at once; the ticks in the menu follow at the next idle pass.
    EXPECT_EQ(window->GetActiveEditor()->Fountain(), fkPerl);
    // Another document: the tick follows the active one.
    window->NewEditorTab(kUntitled, false);
    idle();
    EXPECT_TRUE(action("ActViewColorHTML")->isChecked());
    window->SetActiveTab(0);
    idle();
    EXPECT_TRUE(action("ActViewColorPerl")->isChecked());
    EXPECT_FALSE(action("ActViewColorHTML")->isChecked());

    action("ActViewWrap")->trigger();
    EXPECT_TRUE(window->GetActiveEditor()->WordWrap());
    idle();
    EXPECT_TRUE(action("ActViewWrap")->isChecked());
}

TEST_F(ChromeTest, ThemeColoursTheTabStripsAndKeepsTheOption)
{
    // ApplyTheme tells the strips apart by object name, so the names must be set before it is
    // called.
    auto* strip = new TFourthTabSet(window.get());
    strip->setObjectName(QStringLiteral("TabSetTagPalette"));
    auto* side = new TFourthTabSet(window.get());
    side->setObjectName(QStringLiteral("TabSetSpecialBar"));
    // Uses the page if the window already has one, so that there are not two widgets of the same
    // name.
    QWidget* page = window->findChild<QWidget*>(QStringLiteral("TagBarBasic"));
    if (!page) {
        page = new QWidget(window.get());
        page->setObjectName(QStringLiteral("TagBarBasic"));
    }
    LumoOption.StyleToolbar = 4;
    ApplyTheme(window.get(), LumoOption.StyleToolbar, LumoOption.StyleMenu);
    EXPECT_EQ(strip->Options().BackgroundColor(), RGBToTColor(111, 157, 217));
    EXPECT_EQ(strip->Options().FaceColor(), RGBToTColor(227, 239, 255));
    // The side bar's strip gets its own background, not the one given to the tag palette's strip
    // under the same theme.
    EXPECT_EQ(side->Options().BackgroundColor(), RGBToTColor(191, 219, 255));
    EXPECT_FALSE(page->autoFillBackground());  // the palette's pages see-through
    EXPECT_EQ(CurrentTheme(), 4);
    // Values outside the list change nothing; the option keeps its value.
    ApplyTheme(window.get(), 9, 7);
    EXPECT_EQ(CurrentTheme(), 4);
    EXPECT_EQ(LumoOption.StyleToolbar, 4);
    // Theme 0 goes back to the system's button colours and lets the page paint its background
    // again.
    ApplyTheme(window.get(), 0, 0);
    EXPECT_EQ(strip->Options().BackgroundColor(), clBtnShadow);
    EXPECT_EQ(side->Options().BackgroundColor(), clBtnFace);
    EXPECT_TRUE(page->autoFillBackground());
    EXPECT_EQ(ThemeName(3), QStringLiteral("Office2003"));
}

} // namespace

namespace {

TEST_F(ChromeTest, TabHintsReachTheMessagePanel)
{
    auto* strip = new TFourthTabSet(window.get());
    strip->SetTabs({QStringLiteral("ファイル"), QStringLiteral("リンク")});
    // The second hint has spaces around it on purpose; the panel is expected to show its long part
    // trimmed.
    strip->SetTabHints({QStringLiteral("ファイル|ファイルを一覧します"), QStringLiteral(" リンク|リンクを調べます ")});
    strip->setGeometry(0, 0, 400, 22);
    strip->show();
    int left = 0, width = 0;
    // The tab's width depends on the font, so its place is asked for and the mouse goes to its
    // middle.
    ASSERT_TRUE(strip->TabPosition(1, left, width));
    uitest::mouseMove(strip, QPoint(left + width / 2, 5));
    EXPECT_EQ(bar()->PanelText(TStatusBarMain::pnMessage), QStringLiteral("リンクを調べます"));
    // x = 395 is still inside the strip, 400 pixels wide, but beyond the second tab, so the panel
    // must be emptied and not keep the last hint.
    uitest::mouseMove(strip, QPoint(395, 5));  // over no tab
    EXPECT_EQ(bar()->PanelText(TStatusBarMain::pnMessage), QString());
}

} // namespace

/*
 * Runs the commands that select, strip, comment out, close, re-case and complete tags in a
 * document and checks text, caret, selection and beeps afterwards. load() turns marked text into
 * document and selection, run() triggers an action by name, and marked() writes the state back in
 * the same notation, so the tables compare plain strings. Completion is checked through the global
 * request variables the command fills, and rule editing through a replaceable callback. The
 * fixture saves or resets these globals around each test, since they would carry over to the next
 * one.
 */
#include "foundation/codes/docflags.h"
#include "foundation/options.h"
#include "foundation/tags/browser.h"
#include "foundation/tags/completionrequest.h"
#include "frame/tagops/markupwalk.h"
#include "frame/tagops/tagoperations.h"
#include "frame/chrome/commandstates.h"
#include "platform/editor/editor.h"
#include "platform/sys/beep.h"
#include "platform/text/cp932codec.h"
#include "tagdialogs/base/dialogrunner.h"
#include "tagdialogs/css/formcssinsert.h"
#include "tests/frame/markedtext.h"
#include "tests/support/profileenv.h"
#include "tests/support/testenv.h"

#include <QAction>
#include <QPushButton>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QDir>
#include <QMenu>

#include <functional>
#include <memory>
#include <vector>

namespace {

using markedtext::PieceMainForm;

// UTF-8 source text <-> document text; the marks are ASCII and survive both ways.
std::string S(const char* utf8) { return cp932::fromUtf8(utf8).bytes(); }
std::string U(const std::string& cp932bytes) { return cp932::toUtf8(cp932bytes); }

// Besides the objects, this fixture takes care of the options, the completion request, the beep
// muting, the flag accessors and the selector re-editor.
class TagOperationsTest : public TempFoldersTest {
protected:
    void SetUp() override
    {
        TempFoldersTest::SetUp();
        m_options = LumoOption;
        LumoOption = TLumoOption::Defaults();
        // The request lives in global variables, so a test has to start from an empty one and not
        // from what an earlier test asked for.
        ResetCompletionRequest();
        OpenOneDocument(m_main, m_editor, profileDir());
        TEditor* e = m_editor.get();
        // The lambdas keep the bare editor pointer, which ties them to the life of m_editor;
        // TearDown clears them before the editor is destroyed.
        SetActiveDocumentFlagsAccess([e] { return e->Tag(); }, [e](int f) { e->SetTag(f); });
        m_window = std::make_unique<QWidget>();
        m_ops = std::make_unique<TTagOperations>(m_window.get());
        sys::SetBeepMuted(true);
        // The beep counter is a running total. This start value lets beeps() report the beeps of
        // the current test.
        m_beeps = sys::BeepCount();
    }
    void TearDown() override
    {
        sys::SetBeepMuted(false);
        // Callbacks set by the tests capture their locals, which are gone by now, so the hook must
        // not survive into the next test.
        SetSelectorReEditor({});
        SetActiveDocumentFlagsAccess({}, {});
        ResetCompletionRequest();
        // The shortcut test puts the editor inside m_window. Qt deletes children together with
        // their parent, and the unique_ptr would then delete the editor a second time, so it is
        // detached before the window goes.
        if (m_editor && m_editor->parent())
            m_editor->setParent(nullptr); // owned here, not by the window
        m_ops.reset();
        m_window.reset();
        m_main.reset();
        m_editor.reset();
        LumoOption = m_options;
    }

    // The text is converted to CP932 before the marks are read, so the selection comes out in
    // document bytes and rows may contain Japanese text.
    void load(const char* markedUtf8, bool xhtml = false)
    {
        markedtext::Load(*m_editor, S(markedUtf8));
        // Set on every load, so a second load in the same test without the argument turns XHTML
        // mode off again.
        SetXHTMLMode(*m_editor, xhtml);
    }
    // The marks are put into the CP932 bytes first and the whole is converted afterwards; the
    // other way round the offsets would be wrong behind a double-byte character.
    std::string marked() const { return U(markedtext::Marked(*m_editor)); }
    int beeps() const { return sys::BeepCount() - m_beeps; }

    // Triggers the action without refreshing the command states. Tests that look at enabled states
    // or ticks call Update themselves.
    void run(const char* action)
    {
        QAction* a = m_ops->Action(action);
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }

    std::unique_ptr<PieceMainForm> m_main;
    std::unique_ptr<TEditor> m_editor;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<TTagOperations> m_ops;
    TLumoOption m_options;
    int m_beeps = 0;
};

// ---- commands on marked text -------------------------------------------------------

struct OpCase {
    const char* name;
    const char* action;
    const char* before;   // "[" and "]" mark the selection, "|" the caret
    const char* expected; // the same marks after the command
    // The defaults from here on let a row stop after the expected text. Such a row still claims
    // something: the command must not beep.
    int beeps = 0;
    bool xhtml = false;
    std::function<void(TLumoOption&)> options = {};
};

void PrintTo(const OpCase& c, std::ostream* os) { *os << c.name; }

class TagOperationTable : public TagOperationsTest, public ::testing::WithParamInterface<OpCase> {};

// Options are changed before the command runs and are put back by TearDown, so one row does not
// affect the next.
TEST_P(TagOperationTable, ChangesTextAndSelection)
{
    const OpCase& c = GetParam();
    if (c.options)
        c.options(LumoOption);
    load(c.before, c.xhtml);
    run(c.action);
    EXPECT_EQ(marked(), c.expected);
    // Compared exactly, so an unexpected beep fails a row even when its text is right.
    EXPECT_EQ(beeps(), c.beeps);
}

auto opt(std::function<void(TLumoOption&)> f) { return f; }

// In the nested row the inner div is counted, so the first end tag closes it and the block ends at
// the second. An element without end tag, such as br, is selected alone and a later "</br>" is
// ignored. Without a match the caret goes before the tag: "x<di|v>y" gives "x|<div>y". In XHTML
// mode "<div/>" is complete in itself and opens no level. Moving stops at either edge of a tag and
// starts beyond the caret's own position, so "|<b>x" goes to "<b>|x".
INSTANTIATE_TEST_SUITE_P(Select, TagOperationTable,
    ::testing::Values(
        OpCase { "tag_at_caret", "ActExtTagSelect", "a<b|>x", "a[<b>]x" },
        OpCase { "text_between_tags", "ActExtTagSelect", "<b>x|y</b>", "<b>[xy]</b>" },
        OpCase { "block_nested_same_element", "ActExtTagSelectEx", "<d|iv><div>x</div></div>y",
            "[<div><div>x</div></div>]y" },
        OpCase { "block_end_tag_any_case", "ActExtTagSelectEx", "<P|>a<p>b</p>c</P>d", "[<P>a<p>b</p>c</P>]d" },
        OpCase { "block_omitted_end_tag", "ActExtTagSelectEx", "a<b|r>b</br>", "a[<br>]b</br>" },
        OpCase { "block_without_match", "ActExtTagSelectEx", "x<di|v>y", "x|<div>y" },
        OpCase { "block_text_run", "ActExtTagSelectEx", "<p>a|b</p>", "<p>[ab]</p>" },
        OpCase { "block_end_tag_itself", "ActExtTagSelectEx", "<p>a</p|>", "<p>a[</p>]" },
        OpCase { "block_double_byte_text", "ActExtTagSelectEx", "<p|>表示</p>", "[<p>表示</p>]" },
        OpCase { "block_xhtml_self_closed", "ActExtTagSelectEx", "<div|/><div>x</div>", "[<div/>]<div>x</div>",
            0, true },
        OpCase { "block_xhtml_self_closed_inside", "ActExtTagSelectEx", "<div|><div/>x</div>",
            "[<div><div/>x</div>]", 0, true },
        OpCase { "next_tag_start", "ActExtNextTag", "a|b<c>", "ab|<c>" },
        OpCase { "next_tag_skips_the_caret_character", "ActExtNextTag", "|<b>x", "<b>|x" },
        OpCase { "next_tag_none", "ActExtNextTag", "a|b表c", "a|b表c" },
        OpCase { "prev_tag_after_end", "ActExtPrevTag", "<b>x|y", "<b>|xy" },
        OpCase { "prev_tag_over_double_byte", "ActExtPrevTag", "<b>表|y", "<b>|表y" },
        OpCase { "prev_tag_skips_the_boundary_at_the_caret", "ActExtPrevTag", "<b>|x", "|<b>x" },
        OpCase { "prev_tag_at_start", "ActExtPrevTag", "a|b", "a|b" }),
    [](const auto& info) { return std::string(info.param.name); });

// Erasing takes the tag under the caret and its partner but keeps what lies between:
// "a<div|><div>b</div>c</div>d" loses the outer pair alone. An unmatched start tag, or an end tag
// under the caret, goes by itself. The outer strip likewise removes one layer, so
// "[<p><b>x</b></p>]" keeps its b. The rows with 表 matter because its second byte equals a
// backslash and must not be read as one.
INSTANTIATE_TEST_SUITE_P(Remove, TagOperationTable,
    ::testing::Values(
        OpCase { "strip_all_tags", "ActExtTagRemove", "x[<b>表</b><br>y]z", "x表y|z" },
        OpCase { "strip_needs_a_selection", "ActExtTagRemove", "<b>|x</b>", "<b>|x</b>" },
        OpCase { "strip_outer_tags", "ActExtTagRemoveLR", "[<p><b>x</b></p>]", "<b>x</b>|" },
        OpCase { "erase_start_and_end_tag", "ActExtTagErase", "<b|>x</b>", "|x" },
        OpCase { "erase_text_run", "ActExtTagErase", "<b>x|y</b>", "<b>|</b>" },
        OpCase { "erase_nested", "ActExtTagErase", "a<div|><div>b</div>c</div>d", "a|<div>b</div>cd" },
        OpCase { "erase_without_match", "ActExtTagErase", "<div|>x", "|x" },
        OpCase { "erase_omitted_end_tag", "ActExtTagErase", "a<b|r>b</br>", "a|b</br>" },
        OpCase { "erase_end_tag", "ActExtTagErase", "<b>x</b|>y", "<b>x|y" },
        OpCase { "erase_double_byte_attribute", "ActExtTagErase", "<span title=表|>示</span>", "|示" }),
    [](const auto& info) { return std::string(info.param.name); });

// For a tag at the caret the offset is kept: 2 in "<b|>x" is still 2 in "<!|--b-->x". It is
// limited to the new length: in "<!-- a|b -->" the caret stands at 6, but four bytes remain and it
// ends at 4. A converted selection leaves the caret at its start.
INSTANTIATE_TEST_SUITE_P(Comments, TagOperationTable,
    ::testing::Values(
        OpCase { "to_comment", "ActExtTagToComment", "<b|>x", "<!|--b-->x" },
        OpCase { "to_comment_needs_a_start_tag", "ActExtTagToComment", "<b>x</b|>", "<b>x</b|>" },
        OpCase { "to_comment_selection", "ActExtTagToComment", "[<b>表</b>]", "|<!--b-->表<!--/b-->" },
        OpCase { "from_comment", "ActExtTagFromComment", "<!-|-b-->x", "<b>|x" },
        OpCase { "from_comment_text_run_unchanged", "ActExtTagFromComment", "<b>x|y</b>", "<b>x|y</b>" },
        OpCase { "remove_comment", "ActExtTagRemoveComment", "<!-- a|b -->", " ab |" },
        OpCase { "remove_comment_selection", "ActExtTagRemoveComment", "[<!--a-->b<!--c-->]", "|abc" },
        OpCase { "remove_comment_caret_kept_on_a_character", "ActExtTagRemoveComment", "[<!--表-->]表", "|表表" }),
    [](const auto& info) { return std::string(info.param.name); });

// Looks backwards for the nearest element still open. With EndLI off an li needs no end tag, so
// "<ul><li>a" closes the ul; with it on the li comes first. The end tag's letter case comes from
// the options, not from the start tag: "<Div>" gets "</DIV>" under TagCase[1] = 0, and XHTML mode
// gives lower case even after "<DIV>".
INSTANTIATE_TEST_SUITE_P(Close, TagOperationTable,
    ::testing::Values(
        OpCase { "close_ul_when_li_has_no_end_tag", "ActExtTagAutoClose", "<ul><li>a|", "<ul><li>a</ul>|", 0, false,
            opt([](TLumoOption& o) { o.EndLI = false; }) },
        OpCase { "close_li_with_end_tags", "ActExtTagAutoClose", "<ul><li>a|", "<ul><li>a</li>|" },
        OpCase { "nothing_open_beeps", "ActExtTagAutoClose", "<p>x</p>|", "<p>x</p>|", 1 },
        OpCase { "closed_elements_and_comments_skipped", "ActExtTagAutoClose",
            "<div><!-- c --><p>x</p><br><?php a ?><% b %>表|", "<div><!-- c --><p>x</p><br><?php a ?><% b %>表</div>|" },
        OpCase { "element_name_case", "ActExtTagAutoClose", "<Div>x|", "<Div>x</DIV>|", 0, false,
            opt([](TLumoOption& o) { o.TagCase[1] = 0; }) },
        OpCase { "xhtml_self_closed_skipped", "ActExtTagAutoClose", "<div><span/>|", "<div><span/></div>|", 0, true },
        OpCase { "xhtml_lower_case", "ActExtTagAutoClose", "<DIV>|", "<DIV></div>|", 0, true,
            opt([](TLumoOption& o) { o.TagCase[1] = 0; }) }),
    [](const auto& info) { return std::string(info.param.name); });

// Element and attribute names change; values, text and comments keep their letters. Without a
// selection the whole document is converted and the caret stays, with one the change is confined
// to it and the caret ends at its start.
INSTANTIATE_TEST_SUITE_P(LetterCase, TagOperationTable,
    ::testing::Values(
        OpCase { "upper_whole_document", "ActExtTagUpperCase",
            "<a href=\"x.html\" title='表'>Text ア</a>|<!-- c -->",
            "<A HREF=\"x.html\" TITLE='表'>Text ア</A>|<!-- c -->" },
        OpCase { "lower_selection_only", "ActExtTagLowerCase", "<P>[<B>X</B>]</P>", "<P>|<b>X</b></P>" }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- completion requests ----------------------------------------------------------------

struct CompletionCase {
    const char* name;
    const char* before;
    const char* expected; // the text and caret afterwards
    // False where the command asks for nothing; the columns after it are then not compared.
    bool pending;
    // 0 asks for element names after a "<", 1 for an attribute name and 2 for the value of the
    // attribute the caret is in.
    int mode;
    // The element as spelled in the document, "Img" in the value row.
    const char* element;
    // Upper case whatever the document uses, and empty unless a value is asked for.
    const char* attribute;
    // The names found in the tag, in upper case, beginning with the element itself: "<Img
    // src=...>" gives IMG and SRC.
    std::vector<std::string> names;
};

void PrintTo(const CompletionCase& c, std::ostream* os) { *os << c.name; }

class CompletionTable : public TagOperationsTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(CompletionTable, RequestsAtTheCaret)
{
    const CompletionCase& c = GetParam();
    load(c.before);
    run("ActToolAutoComplete");
    EXPECT_EQ(marked(), c.expected);
    EXPECT_EQ(CompletionPending, c.pending);
    // Without a request the mode and the names have no meaning, so the check ends here.
    if (!c.pending)
        return;
    EXPECT_EQ(CompletionMode, c.mode);
    // A request for element names has no element yet, so there is nothing more to compare.
    if (c.mode == 0)
        return;
    EXPECT_EQ(CompletionElement.bytes(), c.element);
    EXPECT_EQ(CompletionAttribute.bytes(), c.attribute);
    // Copied into plain strings so that a mismatch is printed readably.
    std::vector<std::string> names;
    for (const SjisString& n : CompletionAttrNames)
        names.push_back(n.bytes());
    EXPECT_EQ(names, c.names);
}

// Before a ">" the command types a blank to start a new attribute: "<a href=x|>" becomes "<a
// href=x |>". The end-tag row gets that blank too, yet no request follows. A selection is first
// reduced to its start. In the row over several lines the tag begins three lines above the caret,
// so the search has to cross line ends, and COLS is listed although the caret is inside that name.
INSTANTIATE_TEST_SUITE_P(Table, CompletionTable,
    ::testing::Values(
        CompletionCase { "after_lt_element_names", "x<|", "x<|", true, 0, "", "", {} },
        CompletionCase { "selection_collapsed_first", "x<[ab]", "x<|ab", true, 0, "", "", {} },
        CompletionCase { "before_gt_inserts_blank", "<a href=x|>", "<a href=x |>", true, 1, "a", "", { "A", "HREF" } },
        CompletionCase { "inside_value", "<Img src=\"a|b\">", "<Img src=\"a|b\">", true, 2, "Img", "SRC",
            { "IMG", "SRC" } },
        CompletionCase { "text_run", "<b>x|y</b>", "<b>x|y</b>", false, 0, "", "", {} },
        CompletionCase { "end_tag", "<b>x</b |>", "<b>x</b  |>", false, 0, "", "", {} },
        CompletionCase { "end_of_text", "<a |", "<a |", false, 0, "", "", {} },
        CompletionCase { "start_of_text", "|<a>", "|<a>", false, 0, "", "", {} },
        CompletionCase { "tag_over_lines", "<p>x</p>\r\n<table\r\n border=1\r\n\r\n c|ols=2\r\n>\r\ny",
            "<p>x</p>\r\n<table\r\n border=1\r\n\r\n c|ols=2\r\n>\r\ny", true, 1, "table", "",
            { "TABLE", "BORDER", "COLS" } },
        CompletionCase { "text_after_earlier_lines", "<p>\r\nab\r\nc|d\r\n</p>", "<p>\r\nab\r\nc|d\r\n</p>", false,
            0, "", "", {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TagOperationsTest, NoNewCompletionWhileAPopupIsOpen)
{
    load("x<|");
    // Marks a popup as open. The same text without it does produce a request, as the first row of
    // the table shows.
    CompletionOpen = true;
    run("ActToolAutoComplete");
    EXPECT_FALSE(CompletionPending);
}

TEST_F(TagOperationsTest, AttributeCompletionAtOrAfterTheCaret)
{
    // Without the at-caret flag the character at the caret is the caret's
    // place in the tag; with it the character after it.
    load("<a href=x| title=y>");
    // The caret is at offset 9, on the blank after x. That place still belongs to the value of
    // href, hence mode 2. With the flag, offset 10 counts, the "t" of title, and an attribute name
    // is wanted, mode 1.
    EXPECT_TRUE(PrepareAttributeCompletion(false));
    EXPECT_EQ(CompletionMode, 2);
    EXPECT_EQ(CompletionAttribute.bytes(), "HREF");
    // Reset between the calls, so that the values checked next come from the next call.
    ResetCompletionRequest();
    EXPECT_TRUE(PrepareAttributeCompletion(true));
    EXPECT_EQ(CompletionMode, 1);
    EXPECT_EQ(CompletionAttribute.bytes(), "");
    ResetCompletionRequest();
    load("<a |href=x>");
    // Here the caret is on the first letter of href, a place for a name, so the mode is 1 even
    // without the flag.
    EXPECT_TRUE(PrepareAttributeCompletion(false));
    EXPECT_EQ(CompletionMode, 1);
    ResetCompletionRequest();
    load("<!-- a|b -->");
    // Inside a comment there is no tag to complete: the function returns false and leaves no
    // request behind.
    EXPECT_FALSE(PrepareAttributeCompletion(false));
    EXPECT_FALSE(CompletionPending);
}

// ---- reference, XHTML, rule re-edit -------------------------------------------------------

struct ReferenceCase {
    const char* name;
    const char* before;
    const char* page; // the reference page opened
};

void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name; }

class ReferenceTable : public TagOperationsTest, public ::testing::WithParamInterface<ReferenceCase> {};

// The page is the element name with ".htm", and index.htm when the caret is not at a start tag. It
// is appended directly to the base address, which therefore ends in a slash here.
TEST_P(ReferenceTable, OpensThePageOfTheStartTag)
{
    const ReferenceCase& c = GetParam();
    LumoOption.RefwebUse = 1;
    LumoOption.RefwebURL = QStringLiteral("http://ref.example/");
    LumoOption.RefwebBrowser = 0;
    QString opened;
    // Replaces the launcher so that no browser starts, and returns true to report success. The old
    // launcher is kept because the new one writes to a local and has to be replaced before the
    // test ends.
    TLauncher previous = SetLauncher([&](const TLaunch& l) {
        opened = l.url.toString();
        return true;
    });
    load(c.before);
    run("ActToolTagRefference");
    SetLauncher(previous);
    EXPECT_EQ(opened.toStdString(), std::string("http://ref.example/") + c.page);
}

INSTANTIATE_TEST_SUITE_P(Table, ReferenceTable,
    ::testing::Values(ReferenceCase { "caret_just_before_the_tag", "x|<img src=x>", "img.htm" },
        ReferenceCase { "caret_inside_the_tag", "<table bo|rder=1>", "table.htm" },
        ReferenceCase { "caret_in_text", "<b>x|y</b>", "index.htm" },
        ReferenceCase { "caret_in_end_tag", "<b>x</b|>", "index.htm" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TagOperationsTest, XhtmlModeTogglesTheDocumentFlagAndTheTick)
{
    load("|");
    // Puts a line end code into the same Tag value that holds the XHTML flag. Reading it back
    // after the toggle shows that switching the mode leaves the other bits alone.
    m_editor->SetTag(SetLineEndCode(deLf, 0));
    run("ActToolXhtmlMode");
    EXPECT_TRUE(IsXHTMLMode(*m_editor));
    EXPECT_EQ(GetLineEndCode(*m_editor), int(deLf));
    // The tick is brought up to date by the state update, so it is read after one and not straight
    // after the toggle.
    TCommandStates::Of(m_window.get()).Update();
    EXPECT_TRUE(m_ops->ActToolXhtmlMode->isChecked());
    run("ActToolXhtmlMode");
    EXPECT_FALSE(IsXHTMLMode(*m_editor));
    TCommandStates::Of(m_window.get()).Update();
    EXPECT_FALSE(m_ops->ActToolXhtmlMode->isChecked());
}

TEST_F(TagOperationsTest, CommandStatesFollowSelectionAndOptions)
{
    load("a|b");
    // With 2 the reference command is disabled and with 1 it is enabled. The two strip commands
    // depend on there being a selection instead.
    LumoOption.RefwebUse = 2;
    TCommandStates::Of(m_window.get()).Update();
    EXPECT_FALSE(m_ops->ActExtTagRemove->isEnabled());
    EXPECT_FALSE(m_ops->ActExtTagRemoveLR->isEnabled());
    EXPECT_FALSE(m_ops->ActToolTagRefference->isEnabled());
    load("[ab]");
    LumoOption.RefwebUse = 1;
    TCommandStates::Of(m_window.get()).Update();
    EXPECT_TRUE(m_ops->ActExtTagRemove->isEnabled());
    EXPECT_TRUE(m_ops->ActExtTagRemoveLR->isEnabled());
    EXPECT_TRUE(m_ops->ActToolTagRefference->isEnabled());
}

// An empty declarations column means that no braces enclose the caret. The text then stays as it
// was and the command beeps once.
struct RuleCase {
    const char* name;
    const char* before;
    const char* expected;     // selection afterwards
    const char* declarations; // what the rule dialog got; "" none
    int beeps;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class RuleReEditTable : public TagOperationsTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RuleReEditTable, SelectsTheDeclarations)
{
    const RuleCase& c = GetParam();
    std::string got;
    // Stands in for the rule dialog and notes what it would be given. It changes nothing, so the
    // selection seen afterwards is the one the command made.
    SetSelectorReEditor([&](const SjisString& d, QWidget*) { got = U(d.bytes()); });
    load(c.before);
    run("ActCSSModify");
    EXPECT_EQ(marked(), c.expected);
    EXPECT_EQ(got, c.declarations);
    EXPECT_EQ(beeps(), c.beeps);
}

// The rule dialog re-edits the declarations between the braces under the
// caret; the rest of the style block keeps its bytes.
TEST_F(TagOperationsTest, RuleReEditRewritesOnlyItsDeclarations)
{
    // Two layouts. A rule over several lines gets one declaration per line behind a tab, and a
    // rule on one line stays on one line. In both the doubled ";" is reduced to one, the spacing
    // around ":" is made uniform and a missing last ";" is added, so "margin : 0 " becomes
    // "margin: 0;". The rules before and after stay byte for byte.
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        { "a { x: 1 }\r\np {\r\n  color:red ;;\r\n  zo|om : 1\r\n}\r\nb { y: 2 }",
            "a { x: 1 }\r\np {\r\n\tcolor: red;\r\n\tzoom: 1;\r\n}\r\nb { y: 2 }" },
        { "a{x:1} p { color:red;;margin : 0 |} b{y:2}", "a{x:1} p { color: red; margin: 0; } b{y:2}" },
    };
    // Installs the real rule editor, so this test goes through the dialog itself and not a
    // recording callback.
    SetSelectorReEditor(EditCSSRule);
    QString caption;
    // Acts as the user: it shows the form, presses OK and returns the result the click has set. A
    // dialog of another type is rejected, and the comparison of the text then fails.
    SetDialogRunner([&](QDialog& dialog) {
        auto* form = qobject_cast<TFormCSSInsert*>(&dialog);
        if (!form)
            return int(QDialog::Rejected);
        caption = form->windowTitle();
        form->show();
        QTest::mouseClick(form->ButtonOK, Qt::LeftButton);
        return form->result();
    });
    // Together these two settings indent a declaration line by one tab, which the first case
    // expects.
    LumoOption.TagIndent = 1;
    LumoOption.TagIndentCnt = 1;
    for (const Case& c : cases) {
        load(c.before);
        run("ActCSSModify");
        EXPECT_EQ(U(m_editor->Text().bytes()), c.after) << c.before;
        EXPECT_EQ(caption, QStringLiteral("セレクタの再編集"));
    }
    // The runner captures caption by reference, so it is removed here; the selector re-editor is
    // cleared in TearDown.
    SetDialogRunner({});
}

// "＋" and "±" end in the bytes of "{" and "}".
INSTANTIATE_TEST_SUITE_P(Table, RuleReEditTable,
    ::testing::Values(RuleCase { "inside_a_rule", "p { col|or: red }", "p {[ color: red ]}", " color: red ", 0 },
        RuleCase { "brace_at_text_start", "{|a}", "{[a]}", "a", 0 },
        RuleCase { "double_byte_trail_bytes_are_no_braces", "p{＋|±}", "p{[＋±]}", "＋±", 0 },
        RuleCase { "outside_braces", "p {a} ＋|±", "p {a} ＋|±", "", 1 },
        RuleCase { "no_closing_brace", "p {a|", "p {a|", "", 1 }),
    [](const auto& info) { return std::string(info.param.name); });

// No re-editor is set here. The caret is inside braces, yet the command neither selects the
// declarations nor beeps, unlike the case without braces, which does beep.
TEST_F(TagOperationsTest, RuleReEditWithoutItsDialogDoesNothing)
{
    load("p { col|or: red }");
    run("ActCSSModify");
    EXPECT_EQ(marked(), "p { col|or: red }");
    EXPECT_EQ(beeps(), 0);
}

// ---- selectors of the document ---------------------------------------------------------------

TEST_F(TagOperationsTest, SelectorsOfStyleBlocksAndExistingLinkedSheets)
{
    LumoOption.AutoCSS = true;
    QDir().mkpath(tempPath(QStringLiteral("site/css")));
    // The one linked sheet that exists; the document also names a missing one, which must be
    // skipped without ending the search.
    writeAll(tempPath(QStringLiteral("site/css/main.css")), QByteArray(".linked { }\r\n"));
    // Linked sheets are looked up from the path of the document. The leading slash of
    // "/css/main.css" stands for the document's folder here, so it leads to site/css/main.css.
    m_main->documentPaths[0] = tempPath(QStringLiteral("site/index.html"));
    load("<html><head>\r\n"
         "<style type=\"text/css\">\r\n<!--\r\n.a { color: red }\r\n-->\r\n</style>\r\n"
         "<link rel=\"stylesheet\" href=\"missing.css\">\r\n"
         "<LINK REL=StyleSheet HREF=\"/css/main.css\">\r\n"
         "<link rel=\"alternate\" href=\"css/main.css\">\r\n"
         "<STYLE>#b{}</STYLE>\r\n"
         "</head><body>www.example.jp {x}</body></html>|");
    // Selectors from the style blocks come first, in document order, and those of linked sheets
    // follow, although the link stands before the second block. The missing sheet and the
    // alternate link add nothing, and the braces in the body text are not taken for a rule.
    EXPECT_EQ(GetDocumentSelectors().bytes(), ".a,#b,.linked");
    m_main->documentPaths[0] = tempPath(QStringLiteral("site/other.html"));
    // A missing sheet between two style blocks must not keep the second one from being read.
    load("<style>.a{}</style><link rel=stylesheet href=missing.css><style>#b{}</style>|");
    EXPECT_EQ(GetDocumentSelectors().bytes(), ".a,#b");
    // With the option off the list is empty even though the document has style blocks.
    LumoOption.AutoCSS = false;
    EXPECT_EQ(GetDocumentSelectors().bytes(), "");
}

// ---- the actions ----------------------------------------------------------------------------

TEST_F(TagOperationsTest, ActionsCarryTheirCaptionsAndShortcuts)
{
    struct Expect {
        const char* name;
        const char* caption;
        // An empty string makes an empty key sequence, so those rows check that the action has no
        // shortcut.
        const char* shortcut;
    };
    const Expect expected[] = {
        { "ActToolTagRefference", "タグ リファレンス(&R)", "Shift+F1" },
        { "ActToolAutoComplete", "タグの入力補完(&M)", "" },
        { "ActExtTagSelect", "タグ セレクト(&S)", "Ctrl+D" },
        { "ActExtTagSelectEx", "ブロック セレクト(&B)", "" },
        { "ActExtPrevTag", "前のタグに移動(&P)", "" },
        { "ActExtNextTag", "次のタグに移動(&N)", "" },
        { "ActExtTagRemove", "選択範囲のタグを除去(&R)", "" },
        { "ActExtTagRemoveLR", "選択範囲外側のタグを除去(&T)", "" },
        { "ActExtTagErase", "キャレット位置のタグを削除(&D)", "" },
        { "ActExtTagRemoveComment", "コメントを解除(&C)", "" },
        { "ActExtTagToComment", "タグをコメントにする(&O)", "" },
        { "ActExtTagFromComment", "コメントをタグに戻す(&F)", "" },
        { "ActExtTagAutoClose", "直前のタグを閉じる(&L)", "Ctrl+Q" },
        { "ActExtTagUpperCase", "タグを大文字に変換(&U)", "" },
        { "ActExtTagLowerCase", "タグを小文字に変換(&W)", "" },
        { "ActToolXhtmlMode", "XHTML モード(&X)", "" },
        { "ActCSSModify", "セレクタの再編集(&H)...", "Ctrl+F2" },
    };
    for (const Expect& e : expected) {
        QAction* a = m_ops->Action(e.name);
        ASSERT_NE(a, nullptr) << e.name;
        EXPECT_EQ(a->text().toStdString(), e.caption) << e.name;
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(e.shortcut))) << e.name;
        // A shortcut works only for an action that has been added to a widget, so each action has
        // to be in the window's list.
        EXPECT_TRUE(m_window->actions().contains(a)) << e.name;
    }
    // The two letter case actions carry their direction as data, 1 for upper and 0 for lower.
    EXPECT_EQ(m_ops->ActExtTagUpperCase->data().toInt(), 1);
    EXPECT_EQ(m_ops->ActExtTagLowerCase->data().toInt(), 0);
}

// The shortcuts reach the commands from the window that owns them, also while
// the document editor inside it has the focus.
TEST_F(TagOperationsTest, ShortcutsRunTheCommandsFromTheWindow)
{
    // With li needing no end tag, Ctrl+Q has to close the ul, which the expected text relies on.
    LumoOption.EndLI = false;
    auto* layout = new QVBoxLayout(m_window.get());
    // This makes the window the Qt owner of the editor; TearDown detaches it again before the
    // window is destroyed.
    m_editor->setParent(m_window.get());
    layout->addWidget(m_editor.get());
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    // Qt delivers shortcuts in the active window, so the keys must not be sent before the window
    // system has activated it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    m_editor->setFocus();
    load("<ul><li>a|");
    // The key goes to the editor, which has the focus, and has to reach the action in the window
    // around it.
    QTest::keyClick(m_editor.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(marked(), "<ul><li>a</ul>|");
    // In "<ul><li>a</ul>" offset 4 is the "<" of li, so 5 is inside that tag and Ctrl+D selects
    // all of it.
    m_editor->SetSelStart(ed::DocOffset(5));
    QTest::keyClick(m_editor.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(marked(), "<ul>[<li>]a</ul>");
}

// Broken markup at every caret position: every command keeps the caret and
// the selection inside the text and on character starts.
TEST_F(TagOperationsTest, BrokenMarkupAtEveryCaret)
{
    // An empty re-editor is enough to let ActCSSModify go on and select the declarations; without
    // one it would stop earlier and test less.
    SetSelectorReEditor([](const SjisString&, QWidget*) {});
    // Empty text, lone and doubled brackets, unclosed tags, quotes and comments, reversed braces,
    // a tag split over lines and a double-byte character next to a "<".
    const char* const texts[] = { "", "<", ">", "<>", "<<>>", "a<b", "表<", "</>", "<!---->", "<a href=\"x>",
        "}{", "<p>表</p", "<div><div></div", "<a\r\nhref=x>\r\n</a>", "<% x %><? y ?>" };
    const char* const actions[] = { "ActToolAutoComplete", "ActExtTagSelect", "ActExtTagSelectEx", "ActExtPrevTag",
        "ActExtNextTag", "ActExtTagErase", "ActExtTagRemoveComment", "ActExtTagToComment", "ActExtTagFromComment",
        "ActExtTagAutoClose", "ActExtTagUpperCase", "ActCSSModify" };
    for (const char* t : texts) {
        const SjisString text = cp932::fromUtf8(t);
        // The end of the text is a caret position too, so the loop includes it; the empty text
        // gets one round at 0.
        for (long long caret = 0; caret <= static_cast<long long>(text.size()); ++caret) {
            // Skips offsets in the middle of a double-byte character: in "表<" the caret is tried
            // at 0, 2 and 3 but not at 1.
            if (tagops::CharStartAt(text, caret) != caret)
                continue;
            for (const char* action : actions) {
                // The text is loaded anew for each action, because the one before may have changed
                // it and the caret would no longer fit.
                m_editor->SetText(text);
                m_editor->SetSelStart(ed::DocOffset(caret));
                // Clears what an earlier completion left, so that each action starts without a
                // pending request.
                ResetCompletionRequest();
                run(action);
                const SjisString after = m_editor->Text();
                const long long start = m_editor->SelStart().value;
                const long long end = start + m_editor->SelLength();
                // Measured against the text after the command, which may have become shorter, so a
                // caret left at its old offset would show up here.
                EXPECT_LE(end, static_cast<long long>(after.size())) << t << " " << caret << " " << action;
                EXPECT_EQ(tagops::CharStartAt(after, start), start) << t << " " << caret << " " << action;
            }
        }
    }
}

// Erasing a pair removes two separate pieces of text. A single Undo has to bring both back, not
// just the one removed last.
TEST_F(TagOperationsTest, EraseIsOneUndoStep)
{
    load("<b|>x</b>");
    run("ActExtTagErase");
    EXPECT_EQ(marked(), "|x");
    m_editor->Undo();
    EXPECT_EQ(U(m_editor->Text().bytes()), "<b>x</b>");
}

} // namespace

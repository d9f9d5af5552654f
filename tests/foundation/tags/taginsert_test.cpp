/*
 * Inserts tags into a real editor and compares the resulting text together with the caret or
 * selection. The fixture makes that editor the active document of a fake main window, resets the
 * global options and the remembered last tag, and puts the options back afterwards. Tests write
 * the state before and after as one marked string: setText turns the marks into a selection and
 * marked() turns the selection back into marks. On that base the tests go from wrapping and single
 * tags to re-insertion, and then to the cases where the insertion is refused.
 */
#include "foundation/codes/docflags.h"
#include "foundation/fakemainform.h"
#include "foundation/options.h"
#include "foundation/tags/taginsert.h"
#include "platform/editor/editor.h"
#include "platform/sys/beep.h"
#include "tests/foundation/tags/tagtestutil.h"
#include "tests/support/testenv.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A real editor (never shown) as the active document of the fake main window.
class TagInsertTest : public TempFoldersTest {
protected:
    // The options and the LastInsert values are globals that outlive a test. The options are saved
    // before they are overwritten, and the remembered tag is emptied so that no test sees the
    // insertion of an earlier one.
    void SetUp() override
    {
        TempFoldersTest::SetUp();
        m_saved = LumoOption;
        LumoOption = TLumoOption::Defaults();
        LastInsertOpen.clear();
        LastInsertClose.clear();
        LastInsertLineBreak = false;
        editor = std::make_unique<TEditor>();
        form = std::make_unique<TFakeMainForm>(profileDir());
        form->documentPaths = QStringList { QStringLiteral("/w/index.html") };
        form->editors = { editor.get() };
        form->activeTab = 0;
        // XHTML mode is kept in the flags held by the editor's Tag, so a test can switch it
        // through SetTag. Both lambdas reach the editor through this fixture and must be taken out
        // before it goes.
        SetActiveDocumentFlagsAccess([this] { return editor->Tag(); }, [this](int f) { editor->SetTag(f); });
    }
    void TearDown() override
    {
        // The order matters: first the lambdas that use the editor, then the window that holds a
        // plain pointer to it, and the editor itself last.
        SetActiveDocumentFlagsAccess({}, {});
        form.reset();
        editor.reset();
        LumoOption = m_saved;
    }

    // Text with the selection given by "[" and "]" (or the caret by "|").
    void setText(const char* marked)
    {
        // Positions are counted in Shift-JIS bytes, as the editor offsets are, so "表ソ" is four
        // long. The marks are searched for as bytes too, so test text must not hold a character
        // whose trail byte equals one of them.
        std::string t(S(marked).bytes());
        std::size_t caret = t.find('|');
        std::size_t open = t.find('[');
        std::int64_t start = 0;
        std::int64_t length = 0;
        if (caret != std::string::npos) {
            t.erase(caret, 1);
            start = std::int64_t(caret);
        } else if (open != std::string::npos) {
            t.erase(open, 1);
            // The closing mark is looked up after "[" has gone, so its index is already the end of
            // the selection. "x [word] y" gives open 2 and close 6, hence length 4. A "[" needs
            // its "]", since erasing at npos throws.
            const std::size_t close = t.find(']');
            t.erase(close, 1);
            start = std::int64_t(open);
            length = std::int64_t(close - open);
        }
        editor->SetText(SjisString(t));
        editor->SetSelStart(ed::DocOffset(start));
        editor->SetSelLength(length);
    }

    // The text with the selection marked as setText reads it.
    std::string marked() const
    {
        std::string t = editor->Text().bytes();
        const std::size_t start = std::size_t(editor->SelStart().value);
        const std::size_t length = std::size_t(editor->SelLength());
        if (length == 0) {
            t.insert(start, "|");
        } else {
            // The closing mark goes in first; inserting "[" before it would shift the end position
            // by one.
            t.insert(start + length, "]");
            t.insert(start, "[");
        }
        return cp932::toUtf8(t);
    }

    std::unique_ptr<TEditor> editor;
    std::unique_ptr<TFakeMainForm> form;

private:
    TLumoOption m_saved;
};

// ---------------------------------------------------------------------------
// Wrapping the selection

struct PairCase {
    const char* name;
    const char* before;
    const char* open;
    const char* close;
    bool newline;
    // -1 takes the indent from the line the selection starts on; 0 or more is a width in columns.
    int indent;
    // Changes made on top of the default options; an empty function leaves the defaults.
    std::function<void(TLumoOption&)> options;
    const char* after;
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class InsertTagPairTable : public TagInsertTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(InsertTagPairTable, WrapsAndPlacesTheCaret)
{
    const PairCase& c = GetParam();
    // The options must be set before the insertion, which reads the global at the time of the
    // call. An empty std::function would throw if called, hence the test.
    if (c.options)
        c.options(LumoOption);
    setText(c.before);
    InsertTagPair(S(c.open), S(c.close), true, c.indent, c.newline);
    EXPECT_EQ(marked(), c.after);
    EXPECT_EQ(form->leaveRectSelectCalls, 1);
}

// TagCursor 1 selects the inserted tags with what they enclose, and 2 puts the caret behind
// everything, including the line break. With the default the caret or the old selection stays
// between the tags.
const auto cursor = [](int n) { return [n](TLumoOption& o) { o.TagCursor = n; }; };
const auto noAutoIndent = [](TLumoOption& o) { o.TagAIndent = false; };
const auto blanks = [](TLumoOption& o) { o.TagAITab = false; };

// Line breaks inside the tags and the one added at the end are followed by the indent, while
// breaks in the selected text are left alone. So "\t[a\r\nb]" in a div gets a tab before "a" and
// before the end tag, but none before "b". Without auto-indent the tags go in as passed.
INSTANTIATE_TEST_SUITE_P(Table, InsertTagPairTable,
    ::testing::Values(
        PairCase { "nothing_selected_caret_between", "ab|cd", "<b>", "</b>", false, -1, {}, "ab<b>|</b>cd" },
        PairCase { "selection_kept_inside", "x [word] y", "<b>", "</b>", false, -1, {}, "x <b>[word]</b> y" },
        PairCase { "cursor_1_selects_tags_not_line_break", "x [word] y", "<b>", "</b>", true, -1, cursor(1),
                   "x [<b>word</b>]\r\n y" },
        PairCase { "cursor_1_without_selection", "a|b", "<i>", "</i>", false, -1, cursor(1), "a[<i></i>]b" },
        PairCase { "cursor_2_after_everything", "x [word] y", "<b>", "</b>", true, -1, cursor(2),
                   "x <b>word</b>\r\n| y" },
        PairCase { "replaces_nothing_but_wraps_double_byte", "[表ソ]", "<em>", "</em>", false, -1, {},
                   "<em>[表ソ]</em>" },
        PairCase { "skeleton_on_a_tab_indented_line", "\tab|", "<ul>\r\n<li>", "\r\n</ul>", false, -1, {},
                   "\tab<ul>\r\n\t<li>|\r\n\t</ul>" },
        PairCase { "selected_line_breaks_not_reindented", "\t[a\r\nb]", "<div>\r\n", "\r\n</div>", false, -1, {},
                   "\t<div>\r\n\t[a\r\nb]\r\n\t</div>" },
        PairCase { "newline_suffix_gets_the_indent", "  x|", "<p>", "</p>", true, -1, cursor(2),
                   "  x<p></p>\r\n  |" },
        PairCase { "explicit_indent_width", "x|", "<tr>\r\n", "\r\n</tr>", false, 2, blanks,
                   "x<tr>\r\n  |\r\n  </tr>" },
        PairCase { "without_auto_indent", "\tx|", "<ul>\r\n<li>", "\r\n</ul>", true, -1, noAutoIndent,
                   "\tx<ul>\r\n<li>|\r\n</ul>\r\n" }));

TEST_F(TagInsertTest, TabIndentBecomesBlanksWithoutTagAITab)
{
    LumoOption.TagAITab = false;
    setText("\tx|");
    // The width is asked of the editor, so the test holds for whatever tab size is the default. A
    // width of 0 would make the expected padding empty and prove nothing, hence the assertion.
    const int tab = editor->TabSpaceCount();
    ASSERT_GT(tab, 0);
    InsertTagPair(S("<ol>\r\n"), S("\r\n</ol>"), false, -1, false);
    const std::string pad(std::size_t(tab), ' ');
    EXPECT_EQ(marked(), "\tx<ol>\r\n" + pad + "|\r\n" + pad + "</ol>");
}

TEST(TagIndent, IndentTextReplacesRunsOfBlanksFromTheLeft)
{
    // Ten columns at a tab width of 4 make two tabs and two blanks left over. Zero and negative
    // widths give empty text.
    EXPECT_EQ(IndentText(10, 4, true), SjisString("\t\t  "));
    EXPECT_EQ(IndentText(10, 4, false), SjisString("          "));
    EXPECT_EQ(IndentText(3, 4, true), SjisString("   "));
    EXPECT_EQ(IndentText(0, 4, true), SjisString());
    EXPECT_EQ(IndentText(-1, 4, true), SjisString());
    // The indent also follows a line break at the very end, so that text typed or inserted next
    // starts at the right column.
    EXPECT_EQ(ReindentText(SjisString("a\r\nb\r\n"), SjisString("\t")), SjisString("a\r\n\tb\r\n\t"));
}

TEST_F(TagInsertTest, CurrentLineIndentMeasuresTheSelectionStartLine)
{
    const int tab = editor->TabSpaceCount();
    // The first blank is swallowed by the tab, which runs to the next tab stop, and one more blank
    // follows: tab + 1 columns. The second line has four blanks and must not count, although the
    // selection ends there.
    setText("x\r\n \t [ab\r\n    c]d");
    EXPECT_EQ(CurrentLineIndent(), tab + 1);
    setText("|  a");
    EXPECT_EQ(CurrentLineIndent(), 2);
    setText("no indent|");
    EXPECT_EQ(CurrentLineIndent(), 0);
}

// ---------------------------------------------------------------------------
// Single tags, elements, replacing

TEST_F(TagInsertTest, SingleTagAtTheCaret)
{
    setText("a|b");
    InsertSingleTag(S("<br>"), true, true, -1);
    EXPECT_EQ(marked(), "a<br>\r\n|b");
    EXPECT_EQ(LastInsertOpen, S("<br>"));
    EXPECT_TRUE(LastInsertClose.empty());
    EXPECT_TRUE(LastInsertLineBreak);
}

TEST_F(TagInsertTest, SingleTagNeverReplacesTheSelection)
{
    setText("a[sel]b");
    InsertSingleTag(S("<hr>"), false, false, -1);
    EXPECT_EQ(marked(), "a<hr>|selb"); // auto-indent on: before the selected text

    LumoOption.TagAIndent = false;
    setText("a[sel]b");
    InsertSingleTag(S("<hr>"), false, false, -1);
    EXPECT_EQ(marked(), "asel<hr>|b"); // auto-indent off: after it
    EXPECT_EQ(form->leaveRectSelectCalls, 2);
}

TEST_F(TagInsertTest, ElementsTakeTheCaseAndTheEmptyElementSuffix)
{
    // Option 0 means upper case and touches the element name alone; the attribute text is inserted
    // as passed.
    LumoOption.TagCase[1] = 0;
    setText("[x]");
    InsertElement(S("span"), S(" class=\"a\""), true, false);
    EXPECT_EQ(marked(), "<SPAN class=\"a\">[x]</SPAN>");
    EXPECT_EQ(LastInsertOpen, S("<SPAN class=\"a\">"));
    EXPECT_EQ(LastInsertClose, S("</SPAN>"));

    // XHTML mode overrides the upper-case option that is still set, so "BR" comes out as "br" with
    // the " /" suffix. The remembered end tag must become empty as well, or a repeat would add the
    // old </SPAN>.
    editor->SetTag(SetXHTMLMode(true, editor->Tag()));
    setText("|");
    InsertElement(S("BR"), SjisString(), false, true);
    EXPECT_EQ(marked(), "<br />\r\n|");
    EXPECT_EQ(LastInsertOpen, S("<br />"));
    EXPECT_TRUE(LastInsertClose.empty());
}

TEST_F(TagInsertTest, ReplaceSelectionReindentsButStaysInBoxModeAndFocus)
{
    setText("\t[<img src=a>]");
    // The replacement's second line takes over the tab of the line it lands on. Unlike the insert
    // functions, this one must not leave rectangular selection, which the count of 0 pins down.
    ReplaceSelectionText(S("<img src=b\r\nalt=c>"), -1);
    EXPECT_EQ(marked(), "\t<img src=b\r\n\talt=c>|");
    EXPECT_EQ(form->leaveRectSelectCalls, 0);
}

// ---------------------------------------------------------------------------
// Re-insert memory

TEST_F(TagInsertTest, ReinsertRepeatsTheRememberedPairReindented)
{
    setText("|");
    InsertTagPair(S("<ul>\r\n<li>"), S("\r\n</ul>"), true, -1, true);
    EXPECT_EQ(LastInsertOpen, S("<ul>\r\n<li>")); // as passed, before indentation

    // The new line has two tabs, so both inner line breaks and the remembered final one are
    // followed by two tabs. The caret still lands between the tags.
    setText("\t\tq|");
    ReinsertLastTag();
    EXPECT_EQ(marked(), "\t\tq<ul>\r\n\t\t<li>|\r\n\t\t</ul>\r\n\t\t");
    EXPECT_EQ(LastInsertOpen, S("<ul>\r\n<li>"));
}

TEST_F(TagInsertTest, ReinsertOfASingleTagAndAnInsertionNotRemembered)
{
    setText("|");
    InsertElement(S("IMG"), S(" src=\"a.gif\""), false, false);
    InsertSingleTag(S("2026/12/21"), false, false, -1); // a date: not remembered
    EXPECT_EQ(LastInsertOpen, S("<img src=\"a.gif\">"));

    // With no end tag remembered the repeat acts as a single tag: it goes before the selected "y"
    // and does not wrap it.
    setText("x [y] z");
    ReinsertLastTag();
    EXPECT_EQ(marked(), "x <img src=\"a.gif\">|y z");
}

TEST_F(TagInsertTest, NothingRememberedNothingInserted)
{
    setText("a|");
    // SetUp has emptied the memory, so this must return before it touches the text or the
    // selection mode.
    ReinsertLastTag();
    EXPECT_EQ(marked(), "a|");
    EXPECT_EQ(form->leaveRectSelectCalls, 0);
}

TEST_F(TagInsertTest, ReadOnlyDocumentRefusesWithABeep)
{
    sys::SetBeepMuted(true);
    // The beep count is global and starts from zero here, so that the 3 below stands for one
    // refusal per call. Muted beeps are still counted.
    sys::ResetBeepCount();
    setText("a[b]c");
    editor->SetReadOnly(true);
    InsertTagPair(S("<b>"), S("</b>"), true, -1, false);
    InsertSingleTag(S("<br>"), true, false, -1);
    ReplaceSelectionText(S("x"), -1);
    EXPECT_EQ(marked(), "a[b]c");
    EXPECT_EQ(sys::BeepCount(), 3);
    // A refused insertion must not be remembered, or a later repeat would insert a tag that never
    // reached the text.
    EXPECT_TRUE(LastInsertOpen.empty());
}

TEST_F(TagInsertTest, WithoutAnActiveEditorNothingHappens)
{
    // An active tab of -1 means that there is no editor to ask. The calls must return quietly, the
    // indent is 0, and nothing is remembered.
    form->activeTab = -1;
    InsertTagPair(S("<b>"), S("</b>"), true, -1, false);
    InsertSingleTag(S("<br>"), true, false, -1);
    ReplaceSelectionText(S("x"), -1);
    EXPECT_EQ(CurrentLineIndent(), 0);
    EXPECT_TRUE(LastInsertOpen.empty());
}

} // namespace

namespace {

// With a free caret past the end of a line the editor pads blanks up to the
// caret before it inserts; the caret is placed from where the text went in.
TEST_F(TagInsertTest, FreeCaretPastTheLineEndPlacesTheCaretBetweenTheTags)
{
    editor->SetText(SjisString("ab"));
    editor->SetFreeCaret(true);
    // Column 6 lies four past the end of "ab". The padding brings the insertion to offset 6, and
    // the three bytes of "<b>" put the caret at 9.
    editor->SetRowCol(0, 6);
    LumoOption.TagCursor = 0;
    InsertTagPair(SjisString("<b>"), SjisString("</b>"), false, -1, false);
    EXPECT_EQ(editor->Text(), SjisString("ab    <b></b>"));
    EXPECT_EQ(editor->SelStart().value, 9);
    EXPECT_EQ(editor->SelLength(), 0);
}

} // namespace

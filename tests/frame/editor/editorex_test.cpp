/*
 * Tests the extended editor from its search up to its painting and events. A search runs over one
 * logical line at a time and leaves its hits in Matches(), which FindNext, FindPrev, ReplaceHit
 * and the find marks are checked against. Texts are Shift-JIS bytes: match records give a position
 * counted from 1 and a length, while TextPos counts bytes from 0. Painting is checked in two ways,
 * by recording the mark hooks and by reading pixels from a grabbed image. Tables of named cases
 * drive the search, option and loading tests.
 */
#include "frame/editor/velleditorex.h"

#include "foundation/editoropts/editoroptions.h"
#include "platform/text/cp932codec.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <ostream>
#include <string>
#include <vector>

namespace rx {
// Must stand in namespace rx, where TMatchRecord lives, because GoogleTest finds it by argument
// lookup.
void PrintTo(const TMatchRecord& m, std::ostream* os) { *os << "{" << m.Position << "," << m.Length << "}"; }
} // namespace rx

namespace {

// Turns a UTF-16 literal into the editor's bytes. Cases that need broken Shift-JIS build an
// SjisString from a byte literal instead.
SjisString S(const char16_t* s) { return Sjis(QStringView(s)); }

using Matches = std::vector<rx::TMatchRecord>;

// Test names from the named cases.
template <class T>
std::string caseName(const ::testing::TestParamInfo<T>& info)
{
    // GoogleTest accepts letters, digits and underscores here and wants the names in a suite to be
    // unique.
    return info.param.name;
}

// ---- the matches of one logical line -------------------------------------------

struct FindCase {
    const char* name;
    const char16_t* text;
    const char16_t* find;
    unsigned options;
    // Pairs of position and length in bytes, the position counted from 1. In 漢字abc。 the kanji take
    // bytes 1 to 4, so abc is {5, 3}.
    Matches expected;
    // The row handed to FindMatches; a row that does not exist must give no hits.
    int row = 0;
};
void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class FindMatchesTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindMatchesTest, FindsTheExpectedOccurrences)
{
    const FindCase& c = GetParam();
    TEditorEx ed;
    ed.SetText(S(c.text));
    ed.SetFindString(S(c.find));
    ed.SetExSearchOptions(c.options);
    // The return value is the number of hits, and the records themselves stay in the editor until
    // they are read through Matches().
    EXPECT_EQ(ed.FindMatches(c.row), static_cast<int>(c.expected.size()));
    EXPECT_EQ(ed.Matches(), c.expected);
}

// In aaヂbaaa the kana takes bytes 3 and 4, so a* gives {1, 2} and {6, 3}; its empty matches in
// between are dropped. Plain hits do not overlap: aa in aaaaa is found at 1 and 3 and the last a
// is left over. 表 ends in the byte of a backslash and ヂ in that of an a, so a search by single
// bytes would hit inside them. A line that has a successor is searched with its break appended, so
// \n hits two bytes there and nothing in the last line.
INSTANTIATE_TEST_SUITE_P(Find, FindMatchesTest, ::testing::Values(
    FindCase { "whole_word_between_kanji_and_full_stop", u"漢字abc。", u"abc", soWholeWord, {{5, 3}} },
    FindCase { "whole_word_not_after_a_letter", u"xabc", u"abc", soWholeWord, {} },
    FindCase { "whole_word_not_before_a_letter", u"abcd", u"abc", soWholeWord, {} },
    FindCase { "whole_word_hyphen_is_a_word_character", u"abc-def", u"abc", soWholeWord, {} },
    FindCase { "whole_word_keeps_only_the_standing_one", u"xabc abc", u"abc", soWholeWord, {{6, 3}} },
    FindCase { "plain_finds_inside_words", u"xabcd abc", u"abc", 0, {{2, 3}, {7, 3}} },
    FindCase { "plain_without_match_case_folds_both", u"ABC abc", u"aBc", 0, {{1, 3}, {5, 3}} },
    FindCase { "plain_with_match_case", u"ABC abc", u"abc", soMatchCase, {{5, 3}} },
    FindCase { "plain_occurrences_never_overlap", u"aaaaa", u"aa", 0, {{1, 2}, {3, 2}} },
    FindCase { "plain_empty_find_string_finds_nothing", u"abc", u"", 0, {} },
    FindCase { "plain_backslash_not_inside_hyou", u"表示", u"\\", 0, {} },
    FindCase { "plain_letter_not_inside_a_trail_byte", u"ヂ", u"a", 0, {} },
    FindCase { "regexp_lower_cased_pattern_and_text", u"xAbC Abc", u"A[B]C", soRegexp, {{2, 3}, {6, 3}} },
    FindCase { "regexp_full_width_letters_lower_cased", u"ＡＢ ａｂ", u"ａＢ", soRegexp, {{1, 4}, {6, 4}} },
    FindCase { "regexp_match_case_keeps_case", u"ABC abc", u"abc", soRegexp | soMatchCase, {{5, 3}} },
    FindCase { "regexp_star_records_only_non_empty", u"aaヂbaaa", u"a*", soRegexp, {{1, 2}, {6, 3}} },
    FindCase { "regexp_star_never_stops_inside_a_character", u"ヂヂ", u"a*", soRegexp, {} },
    FindCase { "regexp_plus_skips_trail_bytes", u"ヂA", u"a+", soRegexp, {{3, 1}} },
    FindCase { "regexp_backslash_not_inside_hyou", u"表示", u"\\\\", soRegexp, {} },
    FindCase { "regexp_backslash_after_hyou", u"表\\", u"\\\\", soRegexp, {{3, 1}} },
    FindCase { "regexp_line_break_appended_before_the_last_line", u"ab\r\ncd", u"\\n", soRegexp, {{3, 2}} },
    FindCase { "regexp_no_line_break_after_the_last_line", u"ab\r\ncd", u"\\n", soRegexp, {}, 1 },
    FindCase { "regexp_end_anchor_at_the_appended_break", u"abc\r\nabc", u"c$", soRegexp, {{3, 1}} },
    FindCase { "regexp_fuzzy_kana_and_width_alike", u"アあｱＡa", u"あ|a", soRegexp | soFuzzy, {{1, 2}, {3, 2}, {5, 1}, {6, 2}, {8, 1}} },
    FindCase { "plain_fuzzy_is_dropped", u"アあ", u"あ", soFuzzy, {{3, 2}} },
    FindCase { "invalid_row_gives_none", u"abc", u"abc", 0, {}, 5 }), caseName<FindCase>);

// A hit covers whole characters and the line break as one piece: it never ends
// or starts between CR and LF, and a lead byte that ends a line is a character
// of its own, never paired with the CR after it.
struct BoundaryCase {
    const char* name;
    // Written as raw bytes, because a lone lead byte has no Unicode form that could be converted.
    const char* text; // bytes
    const char* find;
    Matches expected;
    const char* replaced; // the text after replacing the first hit by "X"
};
void PrintTo(const BoundaryCase& c, std::ostream* os) { *os << c.name; }

class HitBoundaryTest : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(HitBoundaryTest, HitsStopAtCharactersAndLineBreaks)
{
    const BoundaryCase& c = GetParam();
    TEditorEx ed;
    ed.SetText(SjisString(c.text));
    ed.SetFindString(SjisString(c.find));
    // Matching case keeps the bytes of pattern and text as they are, so the table tests boundaries
    // alone.
    ed.SetExSearchOptions(soRegexp | soMatchCase);
    ed.FindMatches(0);
    EXPECT_EQ(ed.Matches(), c.expected);
    // The caret is still at the start of the text, so this lands on the first record of Matches(),
    // and the replacement shows which bytes the hit really covered.
    ASSERT_TRUE(ed.FindNext());
    EXPECT_TRUE(ed.ReplaceHit(SjisString("X")));
    EXPECT_EQ(ed.Text(), SjisString(c.replaced));
}

// A pattern of \r alone matches one byte but the hit grows to the whole break, {2, 2}, so
// replacing it cannot leave half of it behind. In a FB CR LF the lead byte FB is a hit of length
// 1, and the dot does not go on into the break.
INSTANTIATE_TEST_SUITE_P(Find, HitBoundaryTest, ::testing::Values(
    BoundaryCase { "blank_class_takes_the_whole_break", "a\r\nb", "a\\s", {{1, 3}}, "Xb" },
    BoundaryCase { "cr_alone_takes_the_whole_break", "a\r\nb", "\\r", {{2, 2}}, "aXb" },
    BoundaryCase { "lf_alone_takes_the_whole_break", "a\r\nb", "\\n", {{2, 2}}, "aXb" },
    BoundaryCase { "lone_lead_byte_before_the_break", "a\xFB\r\nb", ".", {{1, 1}, {2, 1}}, "X\xFB\r\nb" },
    BoundaryCase { "two_characters_end_at_the_lone_lead_byte", "a\xFB\r\nb", "..", {{1, 2}}, "X\r\nb" },
    BoundaryCase { "lone_lead_byte_and_the_break", "a\xFB\r\nb", ".\\s", {{2, 3}}, "aXb" },
    BoundaryCase { "trail_byte_in_the_lead_range_ends_the_line", "\x88\x9F\r\nb", ".", {{1, 2}}, "X\r\nb" },
    BoundaryCase { "lone_lead_byte_at_the_end_of_the_file", "a\xFB", ".", {{1, 1}, {2, 1}}, "X\xFB" }),
    caseName<BoundaryCase>);

// ---- the search options ----------------------------------------------------------

struct OptionsCase {
    const char* name;
    unsigned requested;
    // What the getter must report after the setter has dropped the flags that do not fit the kind
    // of search.
    unsigned stored;
    // The matcher's own switch has to follow the stored fuzzy flag, not the requested one.
    bool fuzzyDic;
};
void PrintTo(const OptionsCase& c, std::ostream* os) { *os << c.name; }

class SearchOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(SearchOptionsTest, AreNormalised)
{
    const OptionsCase& c = GetParam();
    TEditorEx ed;
    ed.SetExSearchOptions(c.requested);
    EXPECT_EQ(ed.ExSearchOptions(), c.stored);
    EXPECT_EQ(ed.RegExpMatcher().UseFuzzyCharDic, c.fuzzyDic);
}

// Whole word belongs to the plain search and fuzzy to the regular expression, so each is dropped
// with the other kind; match case stays with both.
INSTANTIATE_TEST_SUITE_P(Options, SearchOptionsTest, ::testing::Values(
    OptionsCase { "regexp_drops_whole_word", soRegexp | soWholeWord, soRegexp, false },
    OptionsCase { "regexp_keeps_fuzzy_and_match_case", soRegexp | soFuzzy | soMatchCase | soWholeWord,
                  soRegexp | soFuzzy | soMatchCase, true },
    OptionsCase { "plain_drops_fuzzy", soFuzzy | soWholeWord | soMatchCase, soWholeWord | soMatchCase, false },
    OptionsCase { "plain_fuzzy_alone_is_nothing", soFuzzy, 0u, false }), caseName<OptionsCase>);

// ---- find next and previous -----------------------------------------------------

struct ed_pos {
    int line, byte;
    friend bool operator==(const ed_pos&, const ed_pos&) = default;
};
void PrintTo(const ed_pos& p, std::ostream* os) { *os << "(" << p.line << "," << p.byte << ")"; }

// Where the current hit starts and how long it is, whatever the hit style.
ed_pos hitStart(TEditorEx& ed, int* length)
{
    ed::TextPos from, to;
    // With hsSelect the hit is the selection itself. The other styles keep it as a hit range in
    // the core and put the caret at its start, which is checked here too.
    if (ed.HitStyle() == hsSelect) {
        from = ed.Core().selStartPos();
        to = ed.Core().selEndPos();
    } else {
        EXPECT_TRUE(ed.Core().hitRange(&from, &to));
        EXPECT_EQ(ed.CaretPos(), from);
    }
    *length = to.byte - from.byte;
    // The length is a plain difference of bytes and so holds for hits within one line, as in these
    // tests.
    return { from.line, from.byte };
}

// Runs the same search tests for each way of showing a hit, since the place where the next search
// begins depends on it.
struct StyleCase {
    const char* name;
    TEditorHitStyle style;
};
void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class FindNextPrevTest : public ::testing::TestWithParam<StyleCase> {
protected:
    TEditorEx ed;
    void SetUp() override
    {
        // The wrap width is part of the properties, so they are copied, changed and set as a
        // whole.
        TEditorProp p = ed.Prop();
        p.WrapOption.WrapByte = 8;
        p.HitStyle = GetParam().style;
        ed.SetProp(p);
        ed.SetWordWrap(true);
        // Line 0 wraps into rows of 8 cells; the second and third abc lie on later rows.
        ed.SetText(S(u"abc def abc ghi jkl abc\r\nno\r\nxxxxxxxxxxABC"));
        ed.SetFindString(SjisString("abc"));
        ed.SetExSearchOptions(0);
    }
};

TEST_P(FindNextPrevTest, VisitEveryOccurrenceAcrossWrappedLines)
{
    ASSERT_GT(ed.RowCount(), 5);
    // Searching without options folds case, so the ABC at the end of the third line counts as
    // well.
    const std::vector<ed_pos> all { {0, 0}, {0, 8}, {0, 20}, {2, 10} };
    std::vector<ed_pos> got;
    while (ed.FindNext()) {
        int len = 0;
        got.push_back(hitStart(ed, &len));
        EXPECT_EQ(len, 3);
        // Stops the loop if a search fails to move past its last hit; it would otherwise run for
        // ever.
        ASSERT_LE(got.size(), all.size());
    }
    EXPECT_EQ(got, all);
    // The caret stands on the row of the hit: 8 is the start of the second row.
    ed.SetCaretPos(ed::TextPos(0, 0));
    ASSERT_TRUE(ed.FindNext());
    ASSERT_TRUE(ed.FindNext());
    // The second hit starts at byte 8, the first byte of the second row, and must count as
    // standing there and not at the end of the first.
    EXPECT_EQ(ed.Row(), 1);

    // Byte 13 is the end of the last line, behind its abc, so the way back meets the same four
    // hits in reverse.
    ed.SetCaretPos(ed::TextPos(2, 13));
    got.clear();
    while (ed.FindPrev()) {
        int len = 0;
        got.push_back(hitStart(ed, &len));
        EXPECT_EQ(len, 3);
        // Back at the start of the hit, so that the next search begins before it.
        EXPECT_EQ(ed.CaretPos(), ed::TextPos(got.back().line, got.back().byte));
        ASSERT_LE(got.size(), all.size());
    }
    EXPECT_EQ(got, std::vector<ed_pos>(all.rbegin(), all.rend()));
}

TEST_P(FindNextPrevTest, NothingFoundChangesNothing)
{
    ed.SetFindString(SjisString("zzz"));
    // A caret away from the start shows whether a failed search moves it.
    ed.SetCaretPos(ed::TextPos(1, 1));
    EXPECT_FALSE(ed.FindNext());
    EXPECT_FALSE(ed.FindPrev());
    EXPECT_EQ(ed.CaretPos(), ed::TextPos(1, 1));
    EXPECT_FALSE(ed.Selected());
}

TEST_P(FindNextPrevTest, ReplaceHitReplacesTheCurrentHitOnly)
{
    EXPECT_FALSE(ed.ReplaceHit(SjisString("X"))); // no hit yet
    // From byte 1 the abc at the start is already passed, so the next hit is the one at byte 8.
    ed.SetCaretPos(ed::TextPos(0, 1));
    ASSERT_TRUE(ed.FindNext());
    EXPECT_TRUE(ed.ReplaceHit(SjisString("XY")));
    EXPECT_EQ(ed.GetLine(0), SjisString("abc def XY ghi jkl abc"));
    EXPECT_FALSE(ed.ReplaceHit(SjisString("XY"))); // the hit is gone
    ASSERT_TRUE(ed.FindNext());
    // There is a current hit this time, so the refusal is due to the read-only state alone.
    ed.SetReadOnly(true);
    EXPECT_FALSE(ed.ReplaceHit(SjisString("XY")));
    EXPECT_EQ(ed.GetLine(0), SjisString("abc def XY ghi jkl abc"));
}

INSTANTIATE_TEST_SUITE_P(Hits, FindNextPrevTest, ::testing::Values(
    StyleCase { "select", hsSelect }, StyleCase { "draw", hsDraw }, StyleCase { "caret", hsCaret }), caseName<StyleCase>);

// With word wrap off only the first 1000 characters of a line are searched.
struct LimitCase {
    const char* name;
    // With 999 characters in front, the occurrence starts at character 1000 and is still found,
    // although it ends beyond the limit; one more and it is missed.
    int before; // characters before the occurrence
    bool wrap;
    bool found;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class ColumnLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ColumnLimitTest, FindNextAndPrev)
{
    const LimitCase& c = GetParam();
    TEditorEx ed;
    ed.SetWordWrap(c.wrap);
    // The characters are ASCII, so the byte offset of the occurrence equals the number in front of
    // it.
    const std::string line = std::string(static_cast<std::size_t>(c.before), 'x') + "abc";
    ed.SetText(SjisString(line + "\r\nend"));
    ed.SetFindString(SjisString("abc"));
    EXPECT_EQ(ed.FindNext(), c.found);
    // The end of the second line, so that the backward search has to come over from another line.
    ed.SetCaretPos(ed::TextPos(1, 3));
    EXPECT_EQ(ed.FindPrev(), c.found);
    if (c.found) {
        EXPECT_EQ(ed.CaretPos(), ed::TextPos(0, c.before));
    }
}

INSTANTIATE_TEST_SUITE_P(Limit, ColumnLimitTest, ::testing::Values(
    LimitCase { "at_character_1000_found", 999, false, true },
    LimitCase { "at_character_1001_not_found", 1000, false, false },
    LimitCase { "at_character_1001_found_with_wrap", 1000, true, true }), caseName<LimitCase>);

// ---- an invalid regular expression ---------------------------------------------

TEST(EditorExFind, InvalidPatternRaisesToTheCallerButNotFromPainting)
{
    TEditorEx ed;
    ed.resize(400, 200);
    ed.SetText(SjisString("a(b\r\nabc"));
    ed.SetExSearchOptions(soRegexp);
    // The reference picture is taken without find marks, to be compared with the one painted under
    // the bad pattern.
    ed.ExMarks().FindMark().SetVisible(false);
    const QImage plain = ed.viewport()->grab().toImage();

    ed.SetFindString(SjisString("a("));
    // The group in a( is not closed. All three search calls pass the error on, while painting has
    // to swallow it, since an exception must not leave a Qt event handler.
    EXPECT_THROW(ed.FindNext(), rx::RegexError);
    EXPECT_THROW(ed.FindPrev(), rx::RegexError);
    EXPECT_THROW(ed.FindMatches(0), rx::RegexError);
    ed.ExMarks().FindMark().SetVisible(true);
    QImage marked;
    EXPECT_NO_THROW(marked = ed.viewport()->grab().toImage());
    EXPECT_EQ(marked, plain); // no find marks

    // A valid pattern draws them again.
    ed.SetFindString(SjisString("a\\("));
    // With the bracket escaped the pattern matches the a( of the first row, so the picture
    // changes.
    EXPECT_NE(ed.viewport()->grab().toImage(), plain);
}

TEST(EditorExFind, RunawayPatternIsBoundedInPaintingAndRaisesToTheCaller)
{
    TEditorEx ed;
    ed.resize(400, 200);
    // Both branches of (a|a) match the same letter, so 40 of them can be split in 2 to the 40th
    // ways. The "!" behind them fits neither \s nor \d, which forces the matcher to try them all
    // unless it is stopped.
    ed.SetText(SjisString(std::string(40, 'a') + "!\r\n" + std::string(40, 'a') + "!"));
    ed.SetExSearchOptions(soRegexp | soMatchCase);
    const QImage plain = ed.viewport()->grab().toImage();
    ed.SetFindString(SjisString("(a|a)*\\s\\d")); // backtracks without end
    ed.ExMarks().FindMark().SetVisible(true);
    QImage marked;
    EXPECT_NO_THROW(marked = ed.viewport()->grab().toImage());
    // A search given up while painting draws no mark, just as if there were no hit.
    EXPECT_EQ(marked, plain);
    EXPECT_THROW(ed.FindNext(), rx::RegexError);
}

// ---- logical lines and loading -------------------------------------------------

TEST(EditorExLines, LogicalLineJoinsItsWrappedRows)
{
    TEditorEx ed;
    TEditorProp p = ed.Prop();
    p.WrapOption.WrapByte = 4;
    ed.SetProp(p);
    ed.SetWordWrap(true);
    // Rows: abcd efgh ij | 漢字 かな and the empty row the full line leaves.
    ed.SetText(S(u"abcdefghij\r\n漢字かな"));
    ASSERT_EQ(ed.RowCount(), 6);
    // A row from the middle of a wrapped line gives the same text as its first row.
    for (int row : {0, 1, 2})
        EXPECT_EQ(ed.LogicalLineText(row), SjisString("abcdefghij"));
    for (int row : {3, 4, 5})
        EXPECT_EQ(ed.LogicalLineText(row), S(u"漢字かな"));
    // One row before the first and one past the last give an empty text.
    EXPECT_EQ(ed.LogicalLineText(-1), SjisString());
    EXPECT_EQ(ed.LogicalLineText(6), SjisString());
}

struct LoadCase {
    const char* name;
    const char* text;
    // Breaks are stored as CR LF, so a text loaded with LF alone comes back longer, but a missing
    // final break stays missing.
    const char* saved;
    int lastTextRow;   // the row of the last non-empty line
    // 2 marks a line that ends the text without a break, 0 one that a break follows.
    int lastAttribute; // its attribute
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class LoadTextTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadTextTest, KeepsTheFinalLineBreakAsItWas)
{
    const LoadCase& c = GetParam();
    TVellEditorEx ed;
    ed.LoadText(SjisString(c.text));
    // The text is read back at once, so this compares what loading made of the line breaks.
    EXPECT_EQ(ed.Text(), SjisString(c.saved));
    EXPECT_EQ(ed.RowAttribute(c.lastTextRow), c.lastAttribute);
}

INSTANTIATE_TEST_SUITE_P(Load, LoadTextTest, ::testing::Values(
    LoadCase { "without_final_break", "a\r\nb", "a\r\nb", 1, 2 },
    LoadCase { "with_final_crlf", "a\r\nb\r\n", "a\r\nb\r\n", 1, 0 },
    LoadCase { "with_final_lf", "a\nb\n", "a\r\nb\r\n", 1, 0 },
    LoadCase { "single_line_without_break", "abc", "abc", 0, 2 }), caseName<LoadCase>);

// ---- marks ---------------------------------------------------------------------

TEST(EditorExMarks, AssignCopiesTheFourMarksWithOneNotification)
{
    TEditorExMarks a, b;
    int changes = 0;
    // Only a gets a handler; the changes made to b below are not counted.
    a.OnChange = [&] { ++changes; };
    b.DBSpaceMark().SetMark({ QColor(1, 2, 3), true });
    b.SpaceMark().SetMark({ QColor(4, 5, 6), true });
    b.TabMark().SetMark({ QColor(7, 8, 9), true });
    b.FindMark().SetMark({ QColor(10, 11, 12), true });
    a.Assign(b);
    // Four marks differ, yet the handler runs once, so an editor listening to it has one repaint
    // to do instead of four.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(a.DBSpaceMark().Color(), QColor(1, 2, 3));
    EXPECT_EQ(a.SpaceMark().Color(), QColor(4, 5, 6));
    EXPECT_EQ(a.TabMark().Color(), QColor(7, 8, 9));
    EXPECT_EQ(a.FindMark().Color(), QColor(10, 11, 12));
    EXPECT_TRUE(a.FindMark().Visible());
    // Equal marks must not raise a change, or assigning the same settings again would cause
    // needless work.
    a.Assign(b); // nothing differs
    EXPECT_EQ(changes, 1);
    a.TabMark().SetVisible(false);
    EXPECT_EQ(changes, 2);
}

TEST(EditorExMarks, BlankMarksAreThoseOfTheEditorOptions)
{
    TEditorEx ed;
    TEditorOption o;
    o.ExtMarks[1] = false; // tab
    o.ExtMarks[4] = true;  // full-width space
    ApplyEditorOptions(o, &ed);
    EXPECT_FALSE(ed.ExMarks().TabMark().Visible());
    EXPECT_TRUE(ed.ExMarks().DBSpaceMark().Visible());
    ed.ExMarks().SpaceMark().SetVisible(true);
    // The marks set through ExMarks() are the ones Prop() reports, so the blank marks have one
    // state and not two copies.
    EXPECT_TRUE(ed.Prop().Marks.SpaceMark.Visible);
    // The document editor's own overload also colours the find mark (pair 8).
    o.Colors[8].Color = RGBToTColor(0, 0, 255);
    ApplyEditorOptions(o, &ed);
    EXPECT_EQ(ed.ExMarks().FindMark().Color(), QColor(0, 0, 255));
    // The options give the find mark its colour but do not switch it on.
    EXPECT_FALSE(ed.ExMarks().FindMark().Visible());
    EXPECT_EQ(ed.Prop().Caret.SelDragMode, dmManual);
}

// Records the mark hooks so that their positions can be checked.
class RecordingEditor : public TEditorEx {
public:
    struct Call {
        // D is the full-width space, S the blank, T the tab and F the find mark.
        char kind;
        // Pixel positions; x2 is used for the find mark and is 0 for the others.
        int x1, x2;
        // Set for a full-width space of which the right half alone is in view.
        bool half;
        friend bool operator==(const Call&, const Call&) = default;
    };
    std::vector<Call> calls;
    using TEditorEx::ColX;
    using TEditorEx::TextRect;

protected:
    // Each hook records its arguments and then calls the base class, so that the pixel tests still
    // see real painting.
    void DrawDBSpaceMark(QPainter& p, const QRect& r, int x, bool half) override
    {
        calls.push_back({ 'D', x, 0, half });
        TEditorEx::DrawDBSpaceMark(p, r, x, half);
    }
    void DrawSpaceMark(QPainter& p, const QRect& r, int x) override
    {
        calls.push_back({ 'S', x, 0, false });
        TEditorEx::DrawSpaceMark(p, r, x);
    }
    void DrawTabMark(QPainter& p, const QRect& r, int x) override
    {
        calls.push_back({ 'T', x, 0, false });
        TEditorEx::DrawTabMark(p, r, x);
    }
    void DrawFindMark(QPainter& p, const QRect& r, int x1, int x2) override
    {
        calls.push_back({ 'F', x1, x2, false });
        TEditorEx::DrawFindMark(p, r, x1, x2);
    }
};
void PrintTo(const RecordingEditor::Call& c, std::ostream* os)
{
    *os << c.kind << "(" << c.x1 << "," << c.x2 << (c.half ? ",half" : "") << ")";
}

class MarkDrawingTest : public ::testing::Test {
protected:
    RecordingEditor ed;
    void SetUp() override
    {
        TEditorProp p = ed.Prop();
        // Without a margin the text starts at the left edge of the text area, which keeps the
        // expected columns plain.
        p.Margin.Left = 0;
        p.Marks.DBSpaceMark.Visible = true;
        p.Marks.SpaceMark.Visible = true;
        p.Marks.TabMark.Visible = true;
        ed.SetProp(p);
        // The find mark is no part of the Marks in the properties and is switched on separately.
        ed.ExMarks().FindMark().SetVisible(true);
        ed.resize(600, 200);
    }
    // Grabbing the viewport paints it before returning. The calls are cleared first, so the result
    // holds those of one painting, in their order.
    std::vector<RecordingEditor::Call> paint()
    {
        ed.calls.clear();
        (void)ed.viewport()->grab();
        return ed.calls;
    }
};

TEST_F(MarkDrawingTest, EachMarkAtItsCharacter)
{
    // a(0) 　(1-2) b(3) tab(4-7) c(8) blank(9) b(10)
    ed.SetText(S(u"a　b\tc b"));
    ed.SetFindString(SjisString("b"));
    // The order is part of the check: marks for blanks come from left to right, and the find marks
    // of the row follow after them.
    const std::vector<RecordingEditor::Call> want {
        { 'D', ed.ColX(1), 0, false }, { 'T', ed.ColX(4), 0, false }, { 'S', ed.ColX(9), 0, false },
        { 'F', ed.ColX(3), ed.ColX(4), false }, { 'F', ed.ColX(10), ed.ColX(11), false } };
    EXPECT_EQ(paint(), want);

    // Scrolled by two columns: only the right half of the full-width space shows.
    ed.SetLeftCol(2);
    // The positions are computed after scrolling, because ColX depends on the left column. Column
    // 1 is now off to the left, and the mark is still drawn from there with half set.
    const std::vector<RecordingEditor::Call> scrolled {
        { 'D', ed.ColX(1), 0, true }, { 'T', ed.ColX(4), 0, false }, { 'S', ed.ColX(9), 0, false },
        { 'F', ed.ColX(3), ed.ColX(4), false }, { 'F', ed.ColX(10), ed.ColX(11), false } };
    EXPECT_EQ(paint(), scrolled);
}

// With the left margin of the editor options, a character scrolled half out of
// view is cut at the margin: the full-width space shows only its right half.
TEST_F(MarkDrawingTest, ScrolledMarksStopAtTheLeftMargin)
{
    TEditorProp p = ed.Prop();
    // A margin of two cells and a scroll of two columns put column 2 at the margin's edge and
    // column 1 inside the margin.
    p.Margin.Left = 2 * ed.CellWidth();
    ed.SetProp(p);
    ed.SetText(S(u"a　b\tc b"));
    ed.SetFindString(SjisString("a"));
    ed.SetLeftCol(2);
    const std::vector<RecordingEditor::Call> want { { 'D', ed.ColX(1), 0, true }, { 'T', ed.ColX(4), 0, false },
                                                    { 'S', ed.ColX(9), 0, false } };
    EXPECT_EQ(paint(), want); // no find mark for the a scrolled into the margin
    const QImage img = ed.viewport()->grab().toImage();
    // One pixel below the top of the row lies on the upper edge of the frame drawn for a
    // full-width space.
    const int top = ed.TextAreaTop();
    const QColor space = ed.ExMarks().DBSpaceMark().Color();
    // Column 1 falls into the margin and must stay unpainted; the right half at column 2 carries
    // the colour.
    EXPECT_NE(img.pixelColor(ed.ColX(1), top + 1), space);
    EXPECT_EQ(img.pixelColor(ed.ColX(2), top + 1), space);
    EXPECT_EQ(ed.TextRect().left(), ed.TextAreaLeft());
}

TEST_F(MarkDrawingTest, FindMarksFollowWrappedRowsAndStopAtColumn1000)
{
    TEditorProp p = ed.Prop();
    // At six bytes a row, abcd covers columns 4 and 5 of the first row and 0 and 1 of the second,
    // so one hit gives two marks.
    p.WrapOption.WrapByte = 6;
    ed.SetProp(p);
    ed.SetWordWrap(true);
    ed.SetText(SjisString("xxxxabcdxx"));
    ed.SetFindString(SjisString("abcd"));
    // Rows "xxxxab" and "cdxx": the mark is cut at the row end and goes on.
    const std::vector<RecordingEditor::Call> wrapped { { 'F', ed.ColX(4), ed.ColX(6), false },
                                                       { 'F', ed.ColX(0), ed.ColX(2), false } };
    EXPECT_EQ(paint(), wrapped);

    ed.SetWordWrap(false);
    // The hit covers columns 998 to 1001, but without word wrap marks end at column 1000, so it is
    // cut after two cells.
    ed.SetText(SjisString(std::string(998, 'x') + "abcd ok"));
    ed.SetLeftCol(995);
    // If the editor had limited the scroll, the expected positions would be worthless, so the test
    // stops here.
    ASSERT_EQ(ed.LeftCol(), 995);
    const std::vector<RecordingEditor::Call> limited { { 'F', ed.ColX(998), ed.ColX(1000), false } };
    EXPECT_EQ(paint(), limited); // the blank at column 1002 has no mark either
}

TEST_F(MarkDrawingTest, MarksAndVerticalLinesInPixels)
{
    ed.SetText(S(u"a　b\tc b"));
    ed.SetFindString(SjisString("b"));
    TVerticalLine& v = ed.VerticalLines().Add();
    v.SetColor(QColor(0, 0, 255));
    v.SetPosition(-3); // ignored
    // A negative position leaves the old value, here the initial 0.
    EXPECT_EQ(v.Position(), 0);
    v.SetPosition(20);
    const QImage img = ed.viewport()->grab().toImage();
    const int top = ed.TextAreaTop(), h = ed.RowHeight(), cw = ed.CellWidth();
    const QColor find = ed.ExMarks().FindMark().Color(), space = ed.ExMarks().DBSpaceMark().Color();
    // The find mark lies on the lowest pixel row of the line and ends one pixel before the next
    // column.
    EXPECT_EQ(img.pixelColor(ed.ColX(3), top + h - 1), find);
    EXPECT_EQ(img.pixelColor(ed.ColX(4) - 1, top + h - 1), find);
    EXPECT_NE(img.pixelColor(ed.ColX(4), top + h - 1), find);
    EXPECT_EQ(img.pixelColor(ed.ColX(1), top + 1), space);                // top-left of the frame
    EXPECT_EQ(img.pixelColor(ed.ColX(1) + 2 * cw - 1, top + h - 2), space); // bottom-right
    EXPECT_EQ(img.pixelColor(ed.ColX(4) + cw - 1, top + h / 2), ed.ExMarks().TabMark().Color()); // arrow tip
    // The line at column 20 runs over the whole height, also below the single row of text and down
    // to the last pixel.
    for (int y : { ed.TextRect().top(), top + h / 2, top + 3 * h, img.height() - 1 })
        EXPECT_EQ(img.pixelColor(ed.ColX(20), y), QColor(0, 0, 255)) << y;

    // Scrolled past it, the vertical line is gone; hidden, too.
    ed.SetLeftCol(21);
    EXPECT_NE(ed.viewport()->grab().toImage().pixelColor(ed.TextAreaLeft() - 1 * cw, top + 3 * h), QColor(0, 0, 255));
    ed.SetLeftCol(0);
    TVerticalLines copy;
    // Assign makes a copy: hiding the line in it has no effect on the editor until the copy is
    // set.
    copy.Assign(ed.VerticalLines());
    ASSERT_EQ(copy.Count(), 1);
    EXPECT_EQ(copy.Items(0).Position(), 20);
    copy.Items(0).SetVisible(false);
    ed.SetVerticalLines(copy);
    EXPECT_NE(ed.viewport()->grab().toImage().pixelColor(ed.ColX(20), top + 3 * h), QColor(0, 0, 255));
}

// ---- events ------------------------------------------------------------------

class EditorExEventTest : public ::testing::Test {
protected:
    TVellEditorEx ed;
    void SetUp() override
    {
        ed.resize(500, 300);
        ed.show();
        ed.activateWindow();
        // Reconversion is tested on an editor that has the focus, so the widget is shown,
        // activated and focused, and the pending events are handled before a test begins.
        QApplication::setActiveWindow(&ed);
        ed.setFocus();
        QApplication::processEvents();
    }
    // A point one pixel into the cell and halfway down the row, in viewport coordinates.
    QPoint cell(int row, int col) const
    {
        return QPoint(ed.TextAreaLeft() + col * ed.CellWidth() + 1, ed.TextAreaTop() + row * ed.RowHeight() + ed.RowHeight() / 2);
    }
    void doubleClick(QPoint at)
    {
        QWidget* vp = ed.viewport();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), vp->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), vp->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &release);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), vp->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &dbl);
        // The closing release is sent too, so that the editor does not stay in a mouse drag for
        // the next double click.
        QApplication::sendEvent(vp, &release);
    }
};

TEST_F(EditorExEventTest, DoubleClickSelectsTheWordOnlyWhenAsked)
{
    ed.SetText(S(u"abc 漢字かな def"));
    int events = 0;
    ed.OnDblClick = [&](TEditor*) { ++events; };
    // Selecting the word is on from the start, so it has to be switched off for the first half.
    ASSERT_TRUE(ed.DblClickSelect());
    ed.SetDblClickSelect(false);
    // The kanji 漢字 take columns 4 to 7, so column 5 is inside them.
    doubleClick(cell(0, 5));
    // The handler runs whether or not the word gets selected.
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(ed.Selected());
    ed.SetDblClickSelect(true);
    doubleClick(cell(0, 5));
    EXPECT_EQ(events, 2);
    // The word ends where the script changes, so the kana かな behind the kanji are not taken.
    EXPECT_EQ(ed.SelText(), S(u"漢字"));
}

TEST_F(EditorExEventTest, DroppedFileNamesAreKept)
{
    QStringList raised;
    ed.OnDropFiles = [&](TEditor*, const QStringList& files) { raised = files; };
    QMimeData md;
    // The second name holds a blank, which must come back as it is and must not split the name.
    md.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/a.html")), QUrl::fromLocalFile(QStringLiteral("/tmp/b c.css")) });
    QDragEnterEvent enter(cell(0, 0), Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
    // Qt sends a drag enter before a drop, so the test does the same.
    QApplication::sendEvent(ed.viewport(), &enter);
    QDropEvent drop(QPointF(cell(0, 0)), Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(ed.viewport(), &drop);
    const QStringList want { QStringLiteral("/tmp/a.html"), QStringLiteral("/tmp/b c.css") };
    // The list kept by the editor and the one given to the handler must agree, in the order of the
    // dropped URLs.
    EXPECT_EQ(ed.DroppedFiles(), want);
    EXPECT_EQ(raised, want);
}

TEST_F(EditorExEventTest, ReconvertHandsTheWordToTheInputMethod)
{
    ed.SetText(S(u"これは漢字です\r\nnext"));
    // これは takes bytes 0 to 5 and 漢字 bytes 6 to 9, so byte 7 is within the word.
    ed.SetCaretPos(ed::TextPos(0, 7)); // inside 漢字
    ASSERT_TRUE(ed.hasFocus());
    // Without a selection, Reconvert first selects the word at the caret; the input method then
    // reads it through the queries below.
    ASSERT_TRUE(ed.Reconvert());
    EXPECT_EQ(ed.SelText(), S(u"漢字"));
    EXPECT_EQ(ed.inputMethodQuery(Qt::ImCurrentSelection).toString(), QString::fromUtf16(u"漢字"));
    EXPECT_EQ(ed.inputMethodQuery(Qt::ImSurroundingText).toString(), QString::fromUtf16(u"これは漢字です"));
    const int a = ed.inputMethodQuery(Qt::ImAnchorPosition).toInt(), c = ed.inputMethodQuery(Qt::ImCursorPosition).toInt();
    // Qt wants positions in UTF-16 units, not bytes: three kana come first, so the word runs from
    // 3 to 5. Anchor and cursor may lie at either end, hence min and max.
    EXPECT_EQ(std::min(a, c), 3);
    EXPECT_EQ(std::max(a, c), 5);
    const QRect r = ed.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // The query answers in coordinates of the whole widget, the caret position in those of the
    // viewport, so the viewport's offset is added.
    const QPoint caret = ed.CaretPixelPos() + ed.viewport()->geometry().topLeft();
    EXPECT_EQ(r.topLeft(), caret);

    // A selection over a line break goes with LF.
    ed.SetCaretPos(ed::TextPos(0, 10));
    ed.Core().setSelection(ed::TextPos(0, 10), ed::TextPos(1, 2));
    ASSERT_TRUE(ed.Reconvert());
    EXPECT_EQ(ed.inputMethodQuery(Qt::ImCurrentSelection).toString(), QString::fromUtf16(u"です\nne"));
    // A selection over two lines makes both of them the surrounding text, with the CR LF between
    // them passed on as a single LF.
    EXPECT_EQ(ed.inputMethodQuery(Qt::ImSurroundingText).toString(), QString::fromUtf16(u"これは漢字です\nnext"));

    // Moving on ends it; a read-only editor gives nothing.
    ed.SetCaretPos(ed::TextPos(1, 0));
    // With the selection gone, the surrounding text is again the line of the caret alone.
    EXPECT_EQ(ed.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("next"));
    ed.SetReadOnly(true);
    EXPECT_FALSE(ed.Reconvert());
}

// ---- screenshot ----------------------------------------------------------------

// An HTML document with the colours of a fresh profile and find marks; saved
// when QC_EDITOREX_SCREENSHOT names a PNG file.
TEST(EditorExScreenshot, HtmlWithDefaultColoursAndFindMarks)
{
    // The syntax colours are global, so they are set before an editor uses them.
    SetDefaultSyntaxColors();
    ApplySyntaxColors();
    TVellEditorEx ed;
    ApplyEditorOptions(TEditorOption(), &ed);
    ed.LoadText(S(u"<html>\r\n<head><title>検索の印</title></head>\r\n<body>\r\n"
                  u"<!-- 表示の確認 -->\r\n"
                  u"\t<p class=\"note\">吾輩は猫である。名前はまだ無い。</p>\r\n"
                  u"\t<p>どこで生れたか　とんと見当がつかぬ。&amp; 猫</p>\r\n"
                  u"\t<a href=\"http://example.jp/\">リンク</a> mail@example.jp\r\n"
                  u"</body>\r\n</html>"));
    SetEditorSyntax(&ed, 0);
    ed.SetFindString(S(u"<p|猫"));
    ed.SetExSearchOptions(soRegexp);
    // The default options leave the find mark off, so the marks are switched on after the options
    // have been applied.
    ed.ExMarks().FindMark().SetVisible(true);
    ed.ExMarks().DBSpaceMark().SetVisible(true);
    TVerticalLine& v = ed.VerticalLines().Add();
    v.SetPosition(64);
    v.SetColor(QColor(0, 128, 0));
    ed.resize(760, 300);
    ed.show();
    QApplication::processEvents();
    const QImage img = ed.grab().toImage();
    // The find mark under the first "<p" of row 4.
    const QPoint vp = ed.viewport()->geometry().topLeft();
    // Rows count from 0, so the lower edge of row 4 is five row heights down; the mark lies on its
    // last pixel. The image shows the whole widget, hence the viewport's offset.
    const int y = vp.y() + ed.TextAreaTop() + 5 * ed.RowHeight() - 1;
    const int x = vp.x() + ed.TextAreaLeft() + 4 * ed.CellWidth() + 1; // tab of 4 cells, then "<p"
    EXPECT_EQ(img.pixelColor(x, y), ed.ExMarks().FindMark().Color());
    // Without the variable the test still checks the pixel above and writes no file.
    const QString path = qEnvironmentVariable("QC_EDITOREX_SCREENSHOT");
    if (!path.isEmpty()) {
        EXPECT_TRUE(img.save(path));
    }
}

} // namespace

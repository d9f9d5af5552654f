/*
 * Checks how lines of CP932 text are broken into display rows, and how byte positions convert to
 * columns and to row and column pairs. The free functions run over tables of cases, each holding
 * an input and its expected result. The Layout tests load a TextModel, reset the Layout built on
 * it and then query rows, while edits reach the layout through the model's change listener. For
 * the large text, WrapLine called line by line is the reference for the layout's row counts.
 */
#include "platform/editor/layout.h"
#include "platform/editor/textmodel.h"
#include "platform/text/cp932codec.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using ed::Layout;
using ed::RowCol;
using ed::TextModel;
using ed::TextPos;
using ed::WrapRules;

namespace {

std::string sj(const char16_t* s) { return Sjis(QStringView(s)).bytes(); }

// Rows of 10 cells with tab stops of 4. A followStr character may not start a row and a leadStr
// character may not end one; those in punctuationStr may hang past the edge once followPunctuation
// is set.
WrapRules japaneseRules()
{
    WrapRules r;
    r.wordWrap = true;
    r.wrapByte = 10;
    r.tabSize = 4;
    r.followRetMark = true;
    r.punctuationStr = sj(u"、。，．,.｡､");
    r.followStr = sj(u"、。，．・？！゛゜ヽヾゝゞ々ー）］｝」』!),.:;?]}｡｣､･ｰﾞﾟ");
    r.leadStr = sj(u"（［｛「『([{｢");
    return r;
}

struct WrapCase {
    const char* name;
    std::u16string text;
    std::vector<int> starts; // byte where each row starts
    bool leading = false;
    bool followPunctuation = false;
    bool wordBreak = false;
    bool followRetMark = true;
};
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class WrapTable : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapTable, RowsStartWhereTheRulesSay)
{
    const WrapCase& c = GetParam();
    WrapRules r = japaneseRules();
    // Unless punctuation hangs, this picks how a forbidden row start is avoided. For あいうえお。かき the
    // next row starts at 12 when 。 is pulled up (false), and at 8 when お goes down with it (true).
    r.leading = c.leading;
    r.followPunctuation = c.followPunctuation;
    r.wordBreak = c.wordBreak;
    // The break mark needs a cell too. After abcdefghij, which fills all 10, it hangs when this is
    // true; when false it gets a second row, starting at byte 10, the line's end.
    r.followRetMark = c.followRetMark;
    std::vector<int> starts;
    // Width is counted in cells but starts in bytes: in ab, tab, cdefghij the tab fills two cells,
    // so h ends the row and the next one starts at byte 9.
    ed::WrapLine(sj(c.text.c_str()), r, starts);
    EXPECT_EQ(starts, c.starts);
}

// Ten cells a row: five double-byte characters.
INSTANTIATE_TEST_SUITE_P(Kinsoku, WrapTable,
    ::testing::Values(WrapCase { "plainDoubleByte", u"あいうえおかきくけこさし", { 0, 10, 20 } },
        WrapCase { "lineStartForbiddenPulledUp", u"あいうえお。かき", { 0, 12 } },
        WrapCase { "lineStartForbiddenPushesTheCharacterBeforeDown", u"あいうえお。かき", { 0, 8 }, true },
        WrapCase { "closingBracketPulledUp", u"あいうえお」かき", { 0, 12 } },
        WrapCase { "forbiddenRunPulledUpTogether", u"あいうえおー」かき", { 0, 14 } },
        WrapCase { "hangingPunctuationTakesTheBracketAfterIt", u"あいうえお。」かき", { 0, 14 }, false, true },
        WrapCase { "hangingPunctuationEvenWhenPushingOut", u"あいうえお、かき", { 0, 12 }, true, true },
        WrapCase { "punctuationWithoutHangingIsPushedOut", u"あいうえお、かき", { 0, 8 }, true, false },
        WrapCase { "lineEndForbiddenGoesDown", u"あいうえ「おか", { 0, 8 } },
        WrapCase { "doubleByteThatDoesNotFitGoesDown", u"abcdefghi漢", { 0, 9 } },
        WrapCase { "asciiWordKeptWhole", u"abc defghij", { 0, 4 }, false, false, true },
        WrapCase { "asciiWordCutWithoutWordBreak", u"abc defghij", { 0, 10 } },
        WrapCase { "wordLongerThanARowIsCut", u"abcdefghijklmn", { 0, 10 }, false, false, true },
        WrapCase { "tabRunsToItsStop", u"ab\tcdefghij", { 0, 9 } },
        WrapCase { "exactlyFullRowWithHangingBreakMark", u"abcdefghij", { 0 } },
        WrapCase { "exactlyFullRowBreakMarkWraps", u"abcdefghij", { 0, 10 }, false, false, false, false },
        WrapCase { "halfWidthKatakanaIsOneCell", u"ｱｲｳｴｵｶｷｸｹｺｻ", { 0, 10 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WrapLine, OffWhenWordWrapIsOff)
{
    WrapRules r = japaneseRules();
    r.wordWrap = false;
    std::vector<int> starts;
    ed::WrapLine(std::string(500, 'x'), r, starts);
    EXPECT_EQ(starts, std::vector<int> { 0 });
}

// Positions on "a<TAB>漢b" with tab stops of 4: a 0, tab 1-3, 漢 4-5, b 6.
struct PosCase {
    const char* name;
    int byte;
    int col;
};
void PrintTo(const PosCase& c, std::ostream* os) { *os << c.name; }

class PositionTable : public ::testing::TestWithParam<PosCase> {};

TEST_P(PositionTable, ByteAndColumnConvertBothWays)
{
    const PosCase& c = GetParam();
    const std::string line = "a\t" + sj(u"漢") + "b";
    // Every case lies on a character start or the line end, so the two conversions are exact
    // inverses here; columns inside a character are tested separately below.
    EXPECT_EQ(ed::ColumnOfByte(line, c.byte, 4), c.col);
    EXPECT_EQ(ed::ByteOfColumn(line, c.col, 4), c.byte);
}

INSTANTIATE_TEST_SUITE_P(TabsAndDoubleByte, PositionTable,
    ::testing::Values(PosCase { "start", 0, 0 }, PosCase { "tab", 1, 1 }, PosCase { "afterTab", 2, 4 },
        PosCase { "afterKanji", 4, 6 }, PosCase { "end", 5, 7 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Positions, ColumnsInsideATabOrADoubleByteCharacterMeanItsStart)
{
    const std::string line = "a\t" + sj(u"漢") + "b";
    EXPECT_EQ(ed::ByteOfColumn(line, 2, 4), 1); // inside the tab
    EXPECT_EQ(ed::ByteOfColumn(line, 3, 4), 1);
    EXPECT_EQ(ed::ByteOfColumn(line, 5, 4), 2); // the right half of 漢
    int past = 0;
    // The line is 7 columns wide, so column 10 gives its end, byte 5, and past gets the remaining
    // 3.
    EXPECT_EQ(ed::ByteOfColumn(line, 10, 4, 0, &past), 5);
    EXPECT_EQ(past, 3);
    EXPECT_EQ(ed::DisplayWidth("\t\t", 4), 8);
    EXPECT_EQ(ed::DisplayWidth(" \t", 4), 4);
    EXPECT_EQ(ed::DisplayWidth("\t", 4, 2), 2); // from column 2 to the stop at 4
}

class LayoutTest : public ::testing::Test {
protected:
    TextModel model;
    // Has to stay below model, which it is built from: members are initialised in declaration
    // order.
    Layout layout { model };
    void load(const std::u16string& text)
    {
        model.setText(sj(text.c_str()));
        layout.reset();
    }
    // Connects the layout to the model for this one replace. If the listener stayed attached, the
    // next edit would be reported to the layout twice.
    void edit(TextPos from, TextPos to, const std::string& text)
    {
        int id = model.addListener([this](const ed::LineChange& c) { layout.linesChanged(c); });
        model.replace(from, to, text);
        model.removeListener(id);
    }
};

TEST_F(LayoutTest, RowsAttributesAndConversionsWithWrapping)
{
    WrapRules r = japaneseRules();
    layout.setRules(r);
    // The first line's 24 bytes give rows starting at 0, 10 and 20; the other lines are rows 3 and
    // 4.
    load(u"あいうえおかきくけこさし\r\nshort\r\nabc");
    ASSERT_EQ(layout.rowCount(), 5);
    EXPECT_EQ(layout.row(0).attribute, 1); // continues
    EXPECT_EQ(layout.row(1).attribute, 1);
    EXPECT_EQ(layout.row(2).attribute, 0); // ends with a break
    EXPECT_EQ(layout.row(4).attribute, 2); // ends the file without a break
    EXPECT_EQ(layout.firstRowOfLine(1), 3);
    EXPECT_EQ(layout.lineOfRow(4), 2);
    EXPECT_EQ(layout.toRowCol(TextPos(0, 12)), RowCol(1, 2));
    EXPECT_EQ(layout.toTextPos(RowCol(1, 3)), TextPos(0, 12)); // right half of き
    EXPECT_EQ(layout.toTextPos(RowCol(2, 4)), TextPos(0, 24));
    EXPECT_EQ(layout.rowText(2), sj(u"さし"));
    EXPECT_EQ(layout.rowOf(TextPos(1, 3)), 3);

    // Only the changed line is laid out again; the rows after it follow.
    edit(TextPos(0, 0), TextPos(0, 0), sj(u"漢字漢字漢字"));
    EXPECT_EQ(layout.rowCount(), 6);
    EXPECT_EQ(layout.firstRowOfLine(2), 5);
    edit(TextPos(1, 5), TextPos(2, 0), {}); // join the last two lines
    EXPECT_EQ(layout.rowCount(), 5);
    EXPECT_EQ(layout.rowText(4), "shortabc");
    EXPECT_EQ(layout.row(4).attribute, 2);
}

TEST_F(LayoutTest, WithoutWrappingRowsAreLines)
{
    load(u"a\r\nb\r\n");
    EXPECT_EQ(layout.rowCount(), 3);
    EXPECT_EQ(layout.row(1).attribute, 0);
    EXPECT_EQ(layout.row(2).attribute, 2); // the empty last line after the final break
    EXPECT_EQ(layout.toTextPos(RowCol(7, 0)), TextPos(2, 0));
}

} // namespace

namespace {

// A large text is counted on several threads; the rows must be those of one line at a time.
TEST_F(LayoutTest, LargeTextRowCountsMatchLineByLineWrapping)
{
    std::string text;
    for (int i = 0; i < 260000; ++i) {
        text += std::string(static_cast<std::size_t>(i % 37), 'x');
        text += (i % 5 == 0) ? sj(u"あいう。") : std::string("\t");
        text += "\r\n";
    }
    WrapRules r = japaneseRules();
    layout.setRules(r);
    model.setText(text);
    layout.reset();
    std::int64_t expected = 0;
    std::vector<int> starts;
    for (int i = 0; i < model.lineCount(); ++i) {
        // The vector is reused, so the sum relies on each call replacing its content rather than
        // appending.
        ed::WrapLine(model.line(i), r, starts);
        expected += static_cast<std::int64_t>(starts.size());
    }
    EXPECT_EQ(layout.rowCount(), expected);
    const int line = 123457;
    std::int64_t before = 0;
    for (int i = 0; i < line; ++i) {
        ed::WrapLine(model.line(i), r, starts);
        before += static_cast<std::int64_t>(starts.size());
    }
    // Rows count from 0, so the number of rows before a line is also its first row. A line in the
    // middle checks a partial sum, which the total alone would not.
    EXPECT_EQ(layout.firstRowOfLine(line), before);
    EXPECT_EQ(layout.lineOfRow(static_cast<int>(before)), line);
}

} // namespace

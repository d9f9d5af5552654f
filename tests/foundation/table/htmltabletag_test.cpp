/*
 * Checks the HTML that a table model writes for single cells, row tags and whole tables. Cells and
 * rows are numbered from 1 in a room of 99 by 99, and RowCount and ColCount only choose how much
 * of that room is written. The tests fill the model's fields, pass a TTagTextSettings with the
 * letter case, quote and indent choices, and compare the returned text exactly. Clearing comes
 * before filling, because it resets what a cell or row held.
 */
#include "foundation/table/htmltabletag.h"
#include "tests/foundation/table/tabletestutil.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// A model whose cells and rows are reset as the dialogs do before using it,
// with the default options (lower case, double quotes, one tab as indent).
class TableModelTest : public ::testing::Test {
protected:
    void SetUp() override { table.ClearAll(); }

    SjisString rows() const { return table.GetRowsHTML(s); }

    TTagTextSettings s;
    THTMLTableTag table;
};

TEST_F(TableModelTest, NewModelIsAllZeroAndEmpty)
{
    THTMLTableTag fresh;
    EXPECT_EQ(fresh.RowCount, 0);
    EXPECT_EQ(fresh.ColCount, 0);
    // Position (99, 99) is the last one of the room, so this also shows that a new model can be
    // read there while both counts are still 0.
    const TTableCell& c = fresh.Cells(99, 99);
    EXPECT_FALSE(c.IsHeader);
    EXPECT_TRUE(c.Content.empty());
    EXPECT_EQ(c.Width, 0);
    EXPECT_EQ(c.ColSpan, 0);
    EXPECT_FALSE(fresh.Rows(99).UseBgColor);
    EXPECT_TRUE(fresh.GetRowsHTML(s).empty());
}

TEST_F(TableModelTest, DefaultCellsWriteRowsOfEmptyCellsWithoutAttributes)
{
    table.ColCount = 3;
    table.RowCount = 2;
    // The cells of one row share a single indented line; the opening and closing row tags each end
    // with CR LF.
    EXPECT_EQ(rows(), SjisString("<tr>\r\n\t<td></td><td></td><td></td>\r\n</tr>\r\n"
                                 "<tr>\r\n\t<td></td><td></td><td></td>\r\n</tr>\r\n"));
}

TEST_F(TableModelTest, ClearCellResetsEverythingWidthAndHeightTo100WithoutUnit)
{
    TTableCell& c = table.Cells(2, 3);
    c.IsHeader = true;
    c.Content = S("表");
    c.Align = 2;
    c.WidthUnit = 1;
    c.Width = 5;
    c.Spanning = true;
    c.Covered = true;
    c.ColSpan = 4;
    c.RowSpan = 4;
    c.UseStyle = true;
    c.Style = SjisString("x");
    c.Extra = SjisString(" a=b");
    table.ClearCell(2, 3);
    const TTableCell& r = table.Cells(2, 3);
    EXPECT_FALSE(r.IsHeader);
    EXPECT_TRUE(r.Content.empty());
    EXPECT_EQ(r.Align, 0);
    // A cleared cell differs from a new one, whose width is 0. The 100 stays out of the HTML as
    // long as the unit is 0.
    EXPECT_EQ(r.Width, 100);
    EXPECT_EQ(r.Height, 100);
    EXPECT_EQ(r.WidthUnit, 0);
    EXPECT_EQ(r.HeightUnit, 0);
    EXPECT_FALSE(r.Spanning);
    EXPECT_FALSE(r.Covered);
    EXPECT_EQ(r.ColSpan, 0);
    EXPECT_EQ(r.RowSpan, 0);
    EXPECT_FALSE(r.UseStyle);
    EXPECT_TRUE(r.Extra.empty());
}

TEST_F(TableModelTest, PositionsOutsideTheRoomAreRefusedNotReadOutside)
{
    // Cells and Rows return references, so outside 1 to 99 they have nothing to give and throw.
    // The functions that return text answer an empty string instead, and the clearing calls
    // further down must return quietly, since an exception from them would fail the test.
    EXPECT_THROW(table.Cells(0, 1), std::out_of_range);
    EXPECT_THROW(table.Cells(100, 1), std::out_of_range);
    EXPECT_THROW(table.Cells(1, 100), std::out_of_range);
    EXPECT_THROW(table.Rows(0), std::out_of_range);
    EXPECT_TRUE(table.GetCellHTML(s, 100, 1).empty());
    EXPECT_TRUE(table.GetRowTag(s, 0).empty());
    table.ClearCell(0, 0);
    table.ClearRow(100);

    // Counts beyond the room write the whole room and no more.
    table.ColCount = 150;
    table.RowCount = 1;
    // The expected row holds 99 cells although ColCount is 150.
    SjisString one("<tr>\r\n\t");
    for (int i = 0; i < 99; ++i)
        one.append("<td></td>");
    one.append("\r\n</tr>\r\n");
    EXPECT_EQ(rows(), one);
    table.RowCount = -3;
    EXPECT_TRUE(rows().empty());
}

// ---------------------------------------------------------------------------
// One cell: each attribute in its place and its letter case.

struct CellCase {
    const char* name;
    std::function<void(TTableCell&)> setup;
    // May be empty, which leaves the default settings. The test checks it before the call, since
    // calling an empty std::function throws std::bad_function_call.
    std::function<void(TTagTextSettings&)> options;
    const char* expected; // UTF-8
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

class CellHtmlTable : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellHtmlTable, WritesTheCell)
{
    const CellCase& c = GetParam();
    THTMLTableTag table;
    // Clearing has to come before setup; afterwards it would wipe the fields that the case has
    // just filled.
    table.ClearCell(1, 1);
    c.setup(table.Cells(1, 1));
    TTagTextSettings s;
    if (c.options)
        c.options(s);
    EXPECT_EQ(table.GetCellHTML(s, 1, 1), S(c.expected));
}

// TagCase1 sets the letter case of element names, TagCase2 that of attribute names and TagCase3
// that of values such as alignments and colours; 0 means upper case. Many fields take effect only
// together with a switch: UseBgColor for BgColor, Spanning for the two spans, a unit other than 0
// for width and height.
INSTANTIATE_TEST_SUITE_P(Cells, CellHtmlTable,
    ::testing::Values(
        CellCase { "plain_td", [](TTableCell&) {}, nullptr, "<td></td>" },
        CellCase { "header_with_content_unchanged",
            [](TTableCell& c) {
                c.IsHeader = true;
                c.Content = S("<b>表\"ソ</b>");
            },
            nullptr, "<th><b>表\"ソ</b></th>" },
        CellCase { "upper_case_options",
            [](TTableCell& c) {
                c.Align = 3;
                c.UseBgColor = true;
                c.BgColor = SjisString("#ffcc00");
            },
            [](TTagTextSettings& s) { s.TagCase1 = s.TagCase2 = s.TagCase3 = 0; },
            "<TD ALIGN=\"RIGHT\" BGCOLOR=\"#FFCC00\"></TD>" },
        CellCase { "every_attribute_in_order",
            [](TTableCell& c) {
                c.Align = 1;
                c.VAlign = 3;
                // The unit decides the form: 50 with unit 1 is written as 50%, while the height of
                // 20 with unit 2 stays a plain number.
                c.Width = 50;
                c.WidthUnit = 1;
                c.Height = 20;
                c.HeightUnit = 2;
                c.UseBackground = true;
                c.Background = SjisString("Img/Back.GIF");
                c.UseBgColor = true;
                // Red comes out as red because the default lower case applies to colours. The
                // background path, style, class and id keep their letters.
                c.BgColor = SjisString("Red");
                c.Spanning = true;
                c.ColSpan = 2;
                c.RowSpan = 3;
                c.NoWrap = true;
                c.UseStyle = true;
                c.Style = SjisString("color: Red");
                c.UseClass = true;
                c.ClassAttr = SjisString("Big");
                c.UseId = true;
                c.Id = SjisString("C1");
                // Extra goes out unchanged as the last thing in the tag, so it has to bring its
                // own leading space.
                c.Extra = SjisString(" data-x=1");
                c.Content = SjisString("x");
            },
            nullptr,
            "<td align=\"left\" valign=\"bottom\" width=\"50%\" height=\"20\" background=\"Img/Back.GIF\""
            " bgcolor=\"red\" colspan=\"2\" rowspan=\"3\" nowrap style=\"color: Red\" class=\"Big\" id=\"C1\""
            " data-x=1>x</td>" },
        CellCase { "unchecked_values_are_not_written",
            [](TTableCell& c) {
                c.Background = SjisString("a.gif");
                c.BgColor = SjisString("red");
                c.Style = SjisString("x");
                c.ClassAttr = SjisString("y");
                c.Id = SjisString("z");
                // The width has a value, but its unit is still 0 from clearing, and the column
                // span has one without Spanning, so neither is written.
                c.Width = 10;
                c.ColSpan = 3;
            },
            nullptr, "<td></td>" },
        CellCase { "spanning_one_column_writes_no_colspan",
            [](TTableCell& c) {
                c.Spanning = true;
                // A span of 1 is what HTML assumes anyway, so it is left out even on a spanning
                // cell, and only the row span of 2 appears.
                c.ColSpan = 1;
                c.RowSpan = 2;
            },
            nullptr, "<td rowspan=\"2\"></td>" },
        CellCase { "span_fields_of_a_cell_that_is_not_spanning_are_not_written",
            [](TTableCell& c) {
                c.ColSpan = 2;
                c.RowSpan = 2;
            },
            nullptr, "<td></td>" },
        CellCase { "nowrap_in_xhtml_repeats_its_name",
            [](TTableCell& c) { c.NoWrap = true; },
            [](TTagTextSettings& s) {
                // XHTML wins over these settings: upper case is asked for, yet element and
                // attribute names come out in lower case.
                s.TagCase1 = s.TagCase2 = s.TagCase3 = 0;
                s.XHTML = true;
            },
            "<td nowrap=\"nowrap\"></td>" },
        CellCase { "nowrap_outside_xhtml_takes_the_attribute_case",
            [](TTableCell& c) { c.NoWrap = true; },
            [](TTagTextSettings& s) { s.TagCase2 = 0; },
            "<td NOWRAP></td>" },
        CellCase { "style_quotes_become_apostrophes",
            [](TTableCell& c) {
                c.UseStyle = true;
                // The attribute value stands in double quotes, so inner ones would end it early;
                // they turn into apostrophes, which CSS accepts as well. With SingleQuote set, as
                // in the next case, apostrophes would end the value, and the inner double quotes
                // are written as entities instead.
                c.Style = S("font-family: \"ＭＳ ゴシック\"");
            },
            nullptr, "<td style=\"font-family: 'ＭＳ ゴシック'\"></td>" },
        CellCase { "style_with_single_quote_option_keeps_double_quotes_escaped",
            [](TTableCell& c) {
                c.UseStyle = true;
                c.Style = SjisString("font-family: \"A\"");
            },
            [](TTagTextSettings& s) { s.SingleQuote = true; },
            "<td style='font-family: &quot;A&quot;'></td>" },
        CellCase { "free_text_values_are_escaped_not_cased",
            [](TTableCell& c) {
                c.UseClass = true;
                c.ClassAttr = SjisString("A&B");
                c.UseId = true;
                // Upper case is asked for through TagCase3, but class and id are free text: they
                // keep their letters, and only the ampersand and the angle brackets are replaced.
                c.Id = S("表<1>");
            },
            [](TTagTextSettings& s) { s.TagCase3 = 0; },
            "<td class=\"A&amp;B\" id=\"表&lt;1&gt;\"></td>" },
        CellCase { "unknown_alignment_values_are_not_written",
            [](TTableCell& c) {
                // A number that stands for no alignment leaves the attribute out instead of
                // producing an empty or wrong value.
                c.Align = 7;
                c.VAlign = 4;
            },
            nullptr, "<td></td>" }),
    [](const ::testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Joined cells and the counts.

TEST_F(TableModelTest, JoinedBlockWritesSpansOnItsOwnerAndNothingForCoveredCells)
{
    table.ColCount = 3;
    table.RowCount = 2;
    // A 2 x 2 block at (1, 1), owner holding text.
    TTableCell& owner = table.Cells(1, 1);
    owner.Content = SjisString("A");
    owner.Spanning = true;
    owner.ColSpan = 2;
    owner.RowSpan = 2;
    // The three remaining cells of the block. Covered is what keeps them out of the output, so
    // their span fields can hold the owner's position without being written as attributes.
    for (auto [c, r] : { std::pair { 2, 1 }, { 1, 2 }, { 2, 2 } }) {
        TTableCell& covered = table.Cells(c, r);
        covered.Covered = true;
        covered.ColSpan = 1; // owner's column and row, not sizes
        covered.RowSpan = 1;
    }
    table.Cells(3, 1).Content = SjisString("B");
    table.Cells(3, 2).Content = SjisString("C");
    EXPECT_TRUE(table.GetCellHTML(s, 2, 2).empty());
    // The second row holds just C, because its first two columns belong to the block that started
    // in the row above.
    EXPECT_EQ(rows(), SjisString("<tr>\r\n\t<td colspan=\"2\" rowspan=\"2\">A</td><td>B</td>\r\n</tr>\r\n"
                                 "<tr>\r\n\t<td>C</td>\r\n</tr>\r\n"));
}

TEST_F(TableModelTest, CellsAndRowsBeyondTheCountsKeepTheirContents)
{
    table.RowCount = 1;
    table.ColCount = 5;
    // Each cell gets the digit of its column, which works for columns 1 to 9 only.
    for (int c = 1; c <= 5; ++c)
        table.Cells(c, 1).Content = SjisString(std::string(1, static_cast<char>('0' + c)));
    table.Rows(2).UseId = true;
    table.Rows(2).Id = SjisString("second");
    table.Cells(1, 2).Content = SjisString("r2");

    // Lowering the count hides columns 4 and 5 without clearing them. Raising it again brings back
    // their texts, and row 2 appears with the id and the cell set while it was still outside the
    // count.
    table.ColCount = 3;
    EXPECT_EQ(rows(), SjisString("<tr>\r\n\t<td>1</td><td>2</td><td>3</td>\r\n</tr>\r\n"));

    table.ColCount = 5;
    table.RowCount = 2;
    EXPECT_EQ(rows(), SjisString("<tr>\r\n\t<td>1</td><td>2</td><td>3</td><td>4</td><td>5</td>\r\n</tr>\r\n"
                                 "<tr id=\"second\">\r\n\t<td>r2</td><td></td><td></td><td></td><td></td>\r\n"
                                 "</tr>\r\n"));
}

TEST_F(TableModelTest, JoinReachingPastTheLastColumnStillWritesItsFullSpan)
{
    table.RowCount = 1;
    table.ColCount = 2;
    TTableCell& owner = table.Cells(2, 1);
    owner.Spanning = true;
    // The block takes columns 2 to 4 in a table of 2 columns. The span is written as 3 and not cut
    // down to 1, while the covered cells lie beyond the count.
    owner.ColSpan = 3;
    owner.RowSpan = 1;
    table.Cells(3, 1).Covered = true;
    table.Cells(4, 1).Covered = true;
    EXPECT_EQ(rows(), SjisString("<tr>\r\n\t<td></td><td colspan=\"3\"></td>\r\n</tr>\r\n"));
}

// ---------------------------------------------------------------------------
// Row tags: own attributes, table defaults and the indent.

struct RowCase {
    const char* name;
    std::function<void(THTMLTableTag&)> setup;
    std::function<void(TTagTextSettings&)> options;
    const char* expected;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class RowTagTable : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowTagTable, WritesTheRowTag)
{
    const RowCase& c = GetParam();
    THTMLTableTag table;
    table.ClearAll();
    c.setup(table);
    TTagTextSettings s;
    if (c.options)
        c.options(s);
    EXPECT_EQ(table.GetRowTag(s, 1), S(c.expected));
}

// GetRowTag returns more than the tag: the text ends with CR LF and the indent in front of the
// first cell, which is why the expected strings run on after the bracket.
INSTANTIATE_TEST_SUITE_P(Rows, RowTagTable,
    ::testing::Values(
        RowCase { "no_attributes", [](THTMLTableTag&) {}, nullptr, "<tr>\r\n\t" },
        RowCase { "defaults_fill_what_the_row_leaves_open",
            [](THTMLTableTag& t) {
                // Alignment 2 is center and vertical alignment 1 is top. The row leaves both at 0
                // after clearing, so the table's values are taken.
                t.DefaultAlign = 2;
                t.DefaultVAlign = 1;
                t.UseDefaultBgColor = true;
                t.DefaultBgColor = SjisString("#FFFFFF");
            },
            nullptr, "<tr align=\"center\" valign=\"top\" bgcolor=\"#ffffff\">\r\n\t" },
        RowCase { "own_values_win_over_defaults",
            [](THTMLTableTag& t) {
                t.DefaultAlign = 2;
                t.DefaultVAlign = 1;
                t.UseDefaultBgColor = true;
                t.DefaultBgColor = SjisString("#FFFFFF");
                TTableRow& r = t.Rows(1);
                // Each own value beats its default separately: 3 against 2 gives right, 3 against
                // 1 gives bottom, and Navy replaces the white.
                r.Align = 3;
                r.VAlign = 3;
                r.UseBgColor = true;
                r.BgColor = SjisString("Navy");
            },
            nullptr, "<tr align=\"right\" valign=\"bottom\" bgcolor=\"navy\">\r\n\t" },
        RowCase { "style_class_id_and_extra",
            [](THTMLTableTag& t) {
                TTableRow& r = t.Rows(1);
                r.UseStyle = true;
                r.Style = SjisString("color: Red");
                r.UseClass = true;
                r.ClassAttr = SjisString("Odd");
                r.UseId = true;
                r.Id = S("行1");
                r.Extra = SjisString(" data-r=\"1\"");
            },
            [](TTagTextSettings& s) {
                s.TagCase1 = s.TagCase2 = 0;
                // TagIndent 2 with a count of 2 gives two spaces in place of the default tab;
                // TagIndent 0, used in the last case, gives no indent.
                s.TagIndent = 2;
                s.TagIndentCnt = 2;
            },
            "<TR STYLE=\"color: Red\" CLASS=\"Odd\" ID=\"行1\" data-r=\"1\">\r\n  " },
        RowCase { "unchecked_own_bgcolor_falls_back_to_default_only_when_used",
            [](THTMLTableTag& t) {
                // Neither colour has its switch set, so the tag stays bare. A text in BgColor
                // alone does not count as a colour of the row.
                t.Rows(1).BgColor = SjisString("red");
                t.DefaultBgColor = SjisString("blue");
            },
            [](TTagTextSettings& s) { s.TagIndent = 0; }, "<tr>\r\n" }),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

TEST_F(TableModelTest, RowsWithAttributesCarryThemIntoTheirOwnBlocksOnly)
{
    table.ColCount = 1;
    table.RowCount = 2;
    table.Rows(2).Align = 1;
    table.Rows(2).UseClass = true;
    table.Rows(2).ClassAttr = SjisString("b");
    table.Cells(1, 1).Content = S("表");
    table.Cells(1, 2).Content = S("ソ");
    // Value 2 capitalises just the first letter of element names, giving Tr and Td. Attribute
    // names follow TagCase2 and stay in lower case.
    s.TagCase1 = 2;
    EXPECT_EQ(rows(), S("<Tr>\r\n\t<Td>表</Td>\r\n</Tr>\r\n"
                        "<Tr align=\"left\" class=\"b\">\r\n\t<Td>ソ</Td>\r\n</Tr>\r\n"));

    // The row without ALIGN of its own takes the table's default.
    table.DefaultAlign = 2;
    // Only the first row changes: the second has alignment 1 of its own and stays left.
    EXPECT_EQ(rows(), S("<Tr align=\"center\">\r\n\t<Td>表</Td>\r\n</Tr>\r\n"
                        "<Tr align=\"left\" class=\"b\">\r\n\t<Td>ソ</Td>\r\n</Tr>\r\n"));
}

} // namespace

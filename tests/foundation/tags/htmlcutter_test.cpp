/*
 * Checks the HTML reading layer on CP932 text: cutting a document into tags and text, analyzing a
 * single tag, and collecting anchor names and style selectors. The table tests write their input
 * in UTF-8 and convert it with S(), so their expected offsets count CP932 bytes, two for a
 * character such as 表. Many cases exist because the second byte of such a character can equal a
 * letter, a bracket, a brace or a backslash, and must not be taken for one. A cutter needs its
 * Position set before the first Next, and an analyzer needs Parse before its lists mean anything.
 */
#include "foundation/tags/htmlcutter.h"
#include "tests/foundation/tags/tagtestutil.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Cutter walks: each piece as "T:<tag>" or "X:text", the walk ending where AtEnd
// is set after a step (that piece included).

struct WalkCase {
    const char* name;
    const char* text;
    // Byte offset given to Position before the first step; the backward cases start at the length
    // of the text.
    int start;
    bool backward;
    std::vector<std::string> pieces;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

// Collects pieces in the order they are visited. A backward walk therefore lists them from right
// to left, though the characters within a piece keep their order.
std::vector<std::string> walk(const SjisString& text, int start, bool backward)
{
    THTMLCutter cutter(text);
    cutter.Position = start;
    std::vector<std::string> pieces;
    // The limit turns a walk that fails to set AtEnd into a mismatch of the lists instead of an
    // endless loop.
    for (int guard = 0; guard < 100; ++guard) {
        cutter.Next(backward);
        pieces.push_back(std::string(cutter.IsTag ? "T:" : "X:") + cp932::toUtf8(cutter.GetPiece().view()));
        if (cutter.AtEnd)
            break;
    }
    return pieces;
}

class CutterWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(CutterWalk, GivesThePiecesInOrder)
{
    const WalkCase& c = GetParam();
    EXPECT_EQ(walk(S(c.text), c.start, c.backward), c.pieces);
}

// Going forward, an empty text piece appears before a tag that directly follows the start or
// another tag, but not after a tag that ends the text. Going backward is not the mirror image: in
// "<a>y<b>" the single y is passed over, whereas "xy" is reported. A comment is cut at its first
// ">", so "<!-- <b> -->" gives "<!-- <b>" and then " -->"; backward, the inner "<b>" is reported
// before the longer piece that contains it.
INSTANTIATE_TEST_SUITE_P(Table, CutterWalk,
    ::testing::Values(
        WalkCase { "forward_text_then_tags", "ab<b>c</b>", 0, false, { "X:ab", "T:<b>", "X:c", "T:</b>" } },
        WalkCase { "forward_begins_with_tag_gives_empty_text_first", "<p>x", 0, false, { "X:", "T:<p>", "X:x" } },
        WalkCase { "forward_adjacent_tags_have_empty_text_between", "<a><b>", 0, false,
                   { "X:", "T:<a>", "X:", "T:<b>" } },
        WalkCase { "forward_unterminated_tag_runs_to_the_end", "x<img src=a", 0, false, { "X:x", "T:<img src=a" } },
        WalkCase { "forward_comment_without_inner_tag_is_one_piece", "<!-- note -->表", 0, false,
                   { "X:", "T:<!-- note -->", "X:表" } },
        WalkCase { "forward_comment_with_inner_tag_is_cut_at_first_close", "<!-- <b> -->", 0, false,
                   { "X:", "T:<!-- <b>", "X: -->" } },
        WalkCase { "forward_from_inside_a_tag_starts_at_that_tag", "ab<span>c", 4, false, { "T:<span>", "X:c" } },
        WalkCase { "forward_empty_text", "", 0, false, { "X:" } },
        WalkCase { "forward_double_byte_text", "表<b>ア</b>", 0, false, { "X:表", "T:<b>", "X:ア", "T:</b>" } },
        WalkCase { "backward_visits_the_tags", "<a>xy<b>", 8, true, { "X:", "T:<b>", "X:xy", "T:<a>" } },
        WalkCase { "backward_adjacent_tags", "<a><b>", 6, true, { "X:", "T:<b>", "T:<a>" } },
        WalkCase { "backward_steps_over_one_character_text", "<a>y<b>", 7, true, { "X:", "T:<b>", "T:<a>" } },
        WalkCase { "backward_unterminated_last_tag", "<a>x<b", 6, true, { "T:<b", "T:<a>" } },
        WalkCase { "backward_commented_tag", "<!-- <b> -->", 12, true, { "X:", "X: -->", "T:<b>", "T:<!-- <b>" } }));

TEST(Cutter, ForwardWalkCoversEveryTextOnceBackwardWalkEnds)
{
    // Texts of markup bytes, letters and double-byte characters whose trail
    // bytes are letters or a backslash.
    const std::vector<std::string> parts = { "<", ">", "a", " ", "\"", "=", S("表").bytes(), S("ア").bytes() };
    // A fixed seed, with the remainder taken directly from mt19937, repeats the same texts in
    // every run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        std::string bytes;
        const int n = int(random() % 12);
        for (int k = 0; k < n; ++k)
            bytes += parts[random() % parts.size()];
        const SjisString text(bytes);

        THTMLCutter forward(text);
        forward.Position = 0;
        std::string joined;
        int steps = 0;
        // AtEnd describes the step just taken, so it is tested after Next. Empty text still yields
        // one empty piece.
        do {
            forward.Next();
            joined += forward.GetPiece().bytes();
            // A text has at most 11 parts, or 22 bytes, so 100 steps are far more than a walk
            // should need; the failing bytes are printed.
            ASSERT_LT(++steps, 100) << bytes;
        } while (!forward.AtEnd);
        // Forward pieces joined together must rebuild the text exactly, with nothing lost or given
        // twice.
        EXPECT_EQ(joined, bytes);

        THTMLCutter backward(text);
        backward.Position = int(text.size());
        steps = 0;
        do {
            backward.Next(true);
            const SjisString piece = backward.GetPiece();
            // Backward pieces can skip a character or overlap, so they are not joined. Instead,
            // each piece must equal the text at the offset it claims, which is one past
            // PieceStart.
            EXPECT_EQ(text.mid(std::size_t(backward.PieceStart + 1), piece.size()), piece);
            if (backward.IsTag) {
                EXPECT_EQ(piece[0], '<');
            }
            ASSERT_LT(++steps, 100) << bytes;
        } while (!backward.AtEnd);
    }
}

TEST(Cutter, PieceOffsetsAndTheNextPosition)
{
    THTMLCutter cutter(SjisString("ab<i>c"));
    cutter.Position = 0;
    cutter.Next();
    EXPECT_FALSE(cutter.IsTag);
    // PieceStart is the offset before the first character of the piece, hence -1 for a piece at
    // the start. The tag below begins at offset 2 and so reports 1.
    EXPECT_EQ(cutter.PieceStart, -1);
    EXPECT_EQ(cutter.PieceLength, 2);
    EXPECT_EQ(cutter.Position, 3); // after a text piece: one past the "<"
    cutter.Next();
    EXPECT_TRUE(cutter.IsTag);
    EXPECT_EQ(cutter.PieceStart, 1);
    EXPECT_EQ(cutter.PieceLength, 3);
    EXPECT_EQ(cutter.Position, 5); // after a tag: just past the ">"
    EXPECT_FALSE(cutter.AtEnd);
}

// Position 50 lies far behind the five bytes of text. The step must still give the last text
// piece, "bc", and end the walk.
TEST(Cutter, PositionBeyondTheTextStaysInside)
{
    THTMLCutter cutter(SjisString("<a>bc"));
    cutter.Position = 50;
    cutter.Next();
    EXPECT_FALSE(cutter.IsTag);
    EXPECT_EQ(cutter.GetPiece(), SjisString("bc"));
    EXPECT_TRUE(cutter.AtEnd);
}

// ---------------------------------------------------------------------------
// Analyzer

struct ParseCase {
    const char* name;
    const char* tag;
    // When set, a name without a value gets kNothingMarker, which tells it apart from one with an
    // empty value.
    bool markNothing;
    // Counts attributes without the element name, so it is one less than the size of names; -1
    // means that not even the element name was committed.
    int attrCount;
    // Entry 0 is the element name and the attributes follow from 1; values runs in parallel.
    std::vector<std::string> names;
    std::vector<std::string> values;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class AnalyzerParse : public ::testing::TestWithParam<ParseCase> {};

std::vector<std::string> utf8List(const std::vector<SjisString>& list)
{
    std::vector<std::string> r;
    for (const SjisString& s : list)
        r.push_back(cp932::toUtf8(s.view()));
    return r;
}

TEST_P(AnalyzerParse, GivesNamesAndValues)
{
    const ParseCase& c = GetParam();
    THTMLAnalyzer a(S(c.tag));
    // The second argument leaves entities as they are, and -1 stands for no caret.
    a.Parse(c.markNothing, false, -1);
    EXPECT_EQ(a.AttrCount, c.attrCount);
    EXPECT_EQ(utf8List(a.Names), c.names);
    EXPECT_EQ(utf8List(a.Values), c.values);
}

const std::string kNothing = kNothingMarker;

// A double quote inside a value comes back as "&quot;", so the value can be put between double
// quotes again. Quotes do not protect ">": title="x>y" ends the tag after x, and href is not seen.
// Words of a comment are read as attributes. In an unfinished tag only completed items count: "<a
// href" keeps just A, while "<A HREF=x " also keeps HREF, because the blank ended it.
INSTANTIATE_TEST_SUITE_P(Table, AnalyzerParse,
    ::testing::Values(
        ParseCase { "img_with_quotes_and_bare_attribute", "<img src=\"a.gif\" alt='say \"hi\"' ismap>", false, 3,
                    { "IMG", "SRC", "ALT", "ISMAP" }, { "", "a.gif", "say &quot;hi&quot;", "" } },
        ParseCase { "bare_attribute_marked", "<img src=\"a.gif\" ismap>", true, 2, { "IMG", "SRC", "ISMAP" },
                    { kNothing, "a.gif", kNothing } },
        ParseCase { "blanks_around_equals", "<td width = 10 align = \"center\">", false, 2, { "TD", "WIDTH", "ALIGN" },
                    { "", "10", "center" } },
        ParseCase { "leading_blank_kept_directly_after_equals", "<a title=\" x\">", false, 1, { "A", "TITLE" },
                    { "", " x" } },
        ParseCase { "leading_blank_dropped_with_blanks_around_equals", "<a title = \" x\">", false, 1, { "A", "TITLE" },
                    { "", "x" } },
        ParseCase { "end_tag", "</p>", false, 0, { "/P" }, { "" } },
        ParseCase { "comment", "<!-- note -->", false, 2, { "!--", "NOTE", "--" }, { "", "", "" } },
        ParseCase { "xhtml_empty_element_slash", "<br />", false, 1, { "BR", "/" }, { "", "" } },
        ParseCase { "closing_quote_ends_the_attribute", "<a a=\"x\"b=\"y\">", false, 2, { "A", "A", "B" },
                    { "", "x", "y" } },
        ParseCase { "empty_quoted_value_then_next", "<a a=\"\"b='y'>", false, 2, { "A", "A", "B" }, { "", "", "y" } },
        ParseCase { "close_inside_quotes_ends_the_tag", "<a title=\"x>y\" href=z>", false, 1, { "A", "TITLE" },
                    { "", "x" } },
        ParseCase { "names_upper_cased_double_byte_kept", "<p class=\"表\" data-ｱ=1>", false, 2,
                    { "P", "CLASS", "DATA-ｱ" }, { "", "表", "1" } },
        ParseCase { "line_breaks_separate", "<a\r\nhref=\"x\"\ttarget=_top>", false, 2, { "A", "HREF", "TARGET" },
                    { "", "x", "_top" } },
        ParseCase { "unfinished_single_token_commits_nothing", "<a", false, -1, {}, {} },
        ParseCase { "unfinished_second_token_commits_the_first", "<a href", false, 0, { "A" }, { "" } },
        // The end of an unfinished tag is one more character: what a blank ended is committed.
        ParseCase { "unfinished_keeps_the_attribute_a_blank_ended", "<A HREF=x ", false, 1, { "A", "HREF" },
                    { "", "x" } },
        ParseCase { "unfinished_keeps_the_name_a_blank_ended", "<ABC ", false, 0, { "ABC" }, { "" } },
        ParseCase { "unfinished_keeps_a_quoted_value", "<a title='x y' ", false, 1, { "A", "TITLE" },
                    { "", "x y" } },
        ParseCase { "unfinished_after_equals_commits_nothing_more", "<a href=", false, 0, { "A" }, { "" } },
        // A quote that does not follow "=" never takes the word before it.
        ParseCase { "quote_after_an_attribute_name", "<a x \"y\">", false, 2, { "A", "X", "Y" }, { "", "", "" } },
        ParseCase { "quote_after_the_element_name", "<p \"x\" class=c>", false, 2, { "P", "X", "CLASS" },
                    { "", "", "c" } },
        ParseCase { "quote_directly_after_a_name", "<a x'y' z>", true, 3, { "A", "X", "Y", "Z" },
                    { kNothing, kNothing, kNothing, kNothing } },
        ParseCase { "empty_quotes_name_nothing", "<a \"\" b>", false, 1, { "A", "B" }, { "", "" } }));

// Byte-wise upper-casing would turn 0x83 0x61 into 0x83 0x41, which is ア, a different character.
// The name has to come back byte for byte.
TEST(Analyzer, UpperCasesDoubleByteNamesWithoutFoldingTrailBytes)
{
    // ア is 0x83 0x41: its trail byte is "A" and must not be folded; ｧ-like
    // trail bytes in the lower range (0x61-0x7A) neither.
    SjisString tag("<x ");
    const SjisString name = S("ア") + SjisString::fromBytes("\x83\x61", 2);
    tag.append(name);
    tag.append("=1>");
    THTMLAnalyzer a(tag);
    a.Parse();
    ASSERT_EQ(a.Names.size(), 2u);
    EXPECT_EQ(a.Names[1], name);
}

// Parse returns early when the text does not begin with "<", without clearing the lists. Whoever
// reuses an analyzer for another text can therefore still see the previous tag.
TEST(Analyzer, TextNotBeginningWithATagKeepsTheEarlierResult)
{
    THTMLAnalyzer a(SjisString("<b>"));
    a.Parse();
    a.Text = SjisString("b>");
    a.Parse();
    EXPECT_EQ(a.AttrCount, 0);
    ASSERT_EQ(a.Names.size(), 1u);
    EXPECT_EQ(a.Names[0], SjisString("B"));
}

// Entities are decoded once: "&amp;lt;" becomes "&lt;" and not "<". The double quote in alt comes
// out plain here, not as the "&quot;" seen without unescaping.
TEST(Analyzer, UnescapesValuesWhenAsked)
{
    THTMLAnalyzer a(SjisString("<a title=\"&lt;b&gt; &amp;lt;\" alt='\"'>"));
    a.Parse(false, true, -1);
    ASSERT_EQ(a.Values.size(), 3u);
    EXPECT_EQ(a.Values[1], SjisString("<b> &lt;"));
    EXPECT_EQ(a.Values[2], SjisString("\""));
}

// 0 can serve as "not found" because that index belongs to the element name. Parsed names are in
// upper case, so the name asked for must be too.
TEST(Analyzer, IndexOfNameIsExactAndOneBased)
{
    THTMLAnalyzer a(SjisString("<a name=x href=y>"));
    a.Parse();
    EXPECT_EQ(a.IndexOfName(SjisString("HREF")), 2);
    EXPECT_EQ(a.IndexOfName(SjisString("href")), 0);
    EXPECT_EQ(a.IndexOfName(SjisString("A")), 0); // the element name is not an attribute
}

// Before Parse the lists are empty, so GetTagName fails. Afterwards this tag has the indexes 0 and
// 1, and the second argument may be 0 or 1, where 1 picks the value. A failing call must leave out
// alone, so callers can preset a default.
TEST(Analyzer, GetItemLeavesTheOutValueOutsideTheLists)
{
    THTMLAnalyzer a(SjisString("<a href=y>"));
    SjisString out("keep");
    EXPECT_FALSE(a.GetTagName(out));
    EXPECT_EQ(out, SjisString("keep"));
    a.Parse();
    EXPECT_TRUE(a.GetTagName(out));
    EXPECT_EQ(out, SjisString("A"));
    EXPECT_TRUE(a.GetItem(1, 1, out));
    EXPECT_EQ(out, SjisString("y"));
    out = SjisString("keep");
    EXPECT_FALSE(a.GetItem(1, 2, out));
    EXPECT_FALSE(a.GetItem(2, 0, out));
    EXPECT_FALSE(a.GetItem(0, -1, out));
    EXPECT_EQ(out, SjisString("keep"));
}

struct TagNameCase {
    const char* name;
    const char* tag;
    const char* expected;
};

void PrintTo(const TagNameCase& c, std::ostream* os) { *os << c.name; }

class AnalyzerReadTagName : public ::testing::TestWithParam<TagNameCase> {};

// Works straight from the text without Parse, which is why the name keeps its case while Parse
// would upper-case it.
TEST_P(AnalyzerReadTagName, KeepsTheLetterCase)
{
    THTMLAnalyzer a(S(GetParam().tag));
    EXPECT_EQ(a.ReadTagName(), S(GetParam().expected));
}

// The name must follow "<" directly, so "< a>" has none. It ends at a blank, a line break, ">" or
// the end of the text, and the slash of an end tag is part of it.
INSTANTIATE_TEST_SUITE_P(Table, AnalyzerReadTagName,
    ::testing::Values(
        TagNameCase { "start_tag", "<Table border=1>", "Table" },
        TagNameCase { "end_tag", "</Div>", "/Div" },
        TagNameCase { "declaration", "<!DOCTYPE html>", "!DOCTYPE" },
        TagNameCase { "unfinished", "<img", "img" },
        TagNameCase { "stops_at_line_break", "<a\r\nhref=x>", "a" },
        TagNameCase { "no_tag", "a>", "" },
        TagNameCase { "empty_name", "< a>", "" },
        TagNameCase { "double_byte_name", "<表 x>", "表" }));

// The caret attribute: offsets into the tag text of <a href="xy" title=t>
//                                                   0123456789012345678901
struct CaretCase {
    const char* name;
    const char* tag;
    int caret;
    // Empty when the caret is not in an attribute's value.
    const char* expected;
};

void PrintTo(const CaretCase& c, std::ostream* os) { *os << c.name; }

class AnalyzerCaret : public ::testing::TestWithParam<CaretCase> {};

TEST_P(AnalyzerCaret, NamesTheAttributeWhoseValueHoldsTheCaret)
{
    const CaretCase& c = GetParam();
    THTMLAnalyzer a(S(c.tag));
    a.Parse(false, false, c.caret);
    EXPECT_EQ(a.CaretAttr, S(c.expected));
}

// Both quotes count as part of the value, so offsets 8 to 11 give HREF, while 14, inside the name
// title, and 20, the ">", give nothing. In an unfinished tag the caret may stand at the very end:
// "<a class=" is 9 bytes long and caret 9 still names CLASS. Offset 11 in the 表 case is the second
// byte of the character and belongs to the value like the first.
INSTANTIATE_TEST_SUITE_P(Table, AnalyzerCaret,
    ::testing::Values(
        CaretCase { "in_element_name", "<a href=\"xy\" title=t>", 1, "" },
        CaretCase { "at_opening_quote", "<a href=\"xy\" title=t>", 8, "HREF" },
        CaretCase { "inside_quoted_value", "<a href=\"xy\" title=t>", 10, "HREF" },
        CaretCase { "at_closing_quote", "<a href=\"xy\" title=t>", 11, "HREF" },
        CaretCase { "in_second_attribute_name", "<a href=\"xy\" title=t>", 14, "" },
        CaretCase { "in_unquoted_value", "<a href=\"xy\" title=t>", 19, "TITLE" },
        CaretCase { "at_the_closing_bracket", "<a href=\"xy\" title=t>", 20, "" },
        CaretCase { "at_the_end_of_an_unfinished_tag", "<a href=\"xy", 11, "HREF" },
        CaretCase { "at_the_end_after_equals", "<a class=", 9, "CLASS" },
        CaretCase { "after_the_closing_bracket", "<a href=x>", 12, "" },
        CaretCase { "on_a_double_byte_trail_byte", "<a title=\"表\">", 11, "TITLE" },
        CaretCase { "no_caret", "<a href=x>", -1, "" }));

// ---------------------------------------------------------------------------
// Harvesters

TEST(Harvest, SafeStrToInt)
{
    EXPECT_EQ(SafeStrToInt(SjisString("42")), 42);
    EXPECT_EQ(SafeStrToInt(SjisString(" -7 ")), -7);
    EXPECT_EQ(SafeStrToInt(SjisString("10%")), 0);
    EXPECT_EQ(SafeStrToInt(SjisString("")), 0);
    EXPECT_EQ(SafeStrToInt(SjisString("-")), 0);
    EXPECT_EQ(SafeStrToInt(SjisString("99999999999")), 0);
    EXPECT_EQ(SafeStrToInt(SjisString("-2147483648")), INT_MIN);
}

// Elements that merely begin with a, such as area and abbr, must not match, and an anchor without
// a name adds nothing. Each name is followed by a line break, the last one too.
TEST(Harvest, AnchorNamesOfATagsOnly)
{
    const SjisString text = S("<p name=no><A NAME=\"top\">表</a> <a href=x>y</a><area name=n>"
                              "<a name='下'><abbr name=z>");
    EXPECT_EQ(ListAnchorNames(text), S("top\r\n下\r\n"));
    EXPECT_EQ(ListAnchorNames(SjisString("no tags")), SjisString());
}

struct SelectorCase {
    const char* name;
    const char* style;
    const char* expected;
};

void PrintTo(const SelectorCase& c, std::ostream* os) { *os << c.name; }

class ExtractSelectorsTable : public ::testing::TestWithParam<SelectorCase> {};

TEST_P(ExtractSelectorsTable, KeepsClassAndIdSelectors)
{
    EXPECT_EQ(ExtractSelectors(S(GetParam().style)), S(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Table, ExtractSelectorsTable,
    ::testing::Values(
        SelectorCase { "rules", "p.note { color: red }\r\n.warn, div.box {x:y}\r\nh1 {}\r\n#top{}", "p.note,.warn,div.box,#top" },
        SelectorCase { "comment_with_brace_dropped_first", "/* .gone { */ .kept { a:b }", ".kept" },
        SelectorCase { "comment_formed_by_a_deletion", "a//*x*/*.y*/.k{}", "a.k" },
        SelectorCase { "html_comment_fences", "<!--\r\n.a{}\r\n-->", ".a" },
        SelectorCase { "cdata_opening_removed", "<![CDATA[\r\n.c{}\r\n]]>", ".c" },
        SelectorCase { "backslash_line_continuation_joined", ".con\\\r\ntinued{}", ".continued" },
        // 表 ends in the byte of a backslash: it is not a line continuation.
        SelectorCase { "double_byte_before_line_end", ".表\r\n.b{}", ".表,.b" },
        SelectorCase { "tabs_are_blanks", ".x\t.y{}", ".x,.y" }));

// In the last check the cut takes "[x] .c[" and leaves ".by]". Were the second byte of ゼ counted
// as a bracket, the cut would start inside that character and destroy it.
TEST(Harvest, DoubleByteBraceTrailDoesNotOpenARule)
{
    // 鶏 is 0x8C 0x7B and 迎 0x8C 0x7D: their trail bytes are "{" and "}".
    EXPECT_EQ(ExtractSelectors(S(".鶏 .b{c:d} .迎")), S(".鶏,.b,.迎"));
    // ゼ is 0x83 0x5B: its trail byte is "[".
    // The CDATA rule deletes from the first "[" through the next one.
    EXPECT_EQ(ExtractSelectors(S(".ゼ .b[x] .c[y]")), S(".ゼ,.by]"));
}

struct SelectorNamesCase {
    const char* name;
    const char* element;
    // Comma-separated, the form ExtractSelectors returns; the first two cases use the very result
    // of its rules case.
    const char* selectors;
    // 0 asks for class names and 1 for ids.
    int kind;
    const char* expected;
};

void PrintTo(const SelectorNamesCase& c, std::ostream* os) { *os << c.name; }

class ListSelectorNamesTable : public ::testing::TestWithParam<SelectorNamesCase> {};

TEST_P(ListSelectorNamesTable, GivesNamesForTheElement)
{
    const SelectorNamesCase& c = GetParam();
    EXPECT_EQ(ListSelectorNames(S(c.element), S(c.selectors), c.kind), S(c.expected));
}

// A selector without an element, such as ".warn", suits P as well, while div.box does not. The
// selector's element is upper-cased for the comparison, so the caller passes the element in upper
// case. Of ".Warn,.warn,p.WARN" only the first spelling is kept, and "p." has no name to list.
INSTANTIATE_TEST_SUITE_P(Table, ListSelectorNamesTable,
    ::testing::Values(
        SelectorNamesCase { "classes_for_p", "P", "p.note,.warn,div.box,#top", 0, "note\r\nwarn\r\n" },
        SelectorNamesCase { "ids_for_p", "P", "p.note,.warn,div.box,#top", 1, "top\r\n" },
        SelectorNamesCase { "pseudo_class_kept", "P", "p.note:hover", 0, "note:hover\r\n" },
        SelectorNamesCase { "element_compared_in_upper_case", "DIV", "Div.box", 0, "box\r\n" },
        SelectorNamesCase { "duplicates_ignore_case", "P", ".Warn,.warn,p.WARN,.x", 0, "Warn\r\nx\r\n" },
        SelectorNamesCase { "double_byte_names", "P", ".表,p.ア", 0, "表\r\nア\r\n" },
        SelectorNamesCase { "nothing_after_separator_left_out", "P", "p.,.y", 0, "y\r\n" }));

} // namespace

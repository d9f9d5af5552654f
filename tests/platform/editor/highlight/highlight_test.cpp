/*
 * Checks the syntax highlighters by giving them CP932 lines and comparing the item number they
 * write for each byte. lexLine takes the state the previous line ended in and returns the one for
 * the next, so lines must be lexed in order, starting from 0, the normal state. Items are turned
 * into rows of one character a byte, which can be read beside the source. Fixture files cover
 * larger samples, while the tables cover trail bytes, Perl here-documents and constructs that must
 * close at the right place.
 */
#include "platform/editor/highlight/highlighter.h"
#include "platform/text/cp932codec.h"
#include "tests/support/testenv.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sstream>

namespace {

// One item a byte, in the fixtures' readable form: "." plain, 1-9, then a, b, ... for 10 and up.
char itemChar(hl::Item item)
{
    if (item == 0)
        return '.';
    if (item < 10)
        return static_cast<char>('0' + item);
    // Item 10 gives a, 12 gives c and 20 gives k.
    return static_cast<char>('a' + item - 10);
}

// Splits at LF. A final LF ends the last line and adds no empty one, so "a\nb\n" gives two lines,
// while an empty line in the middle is kept. A CR would stay in the line.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t e = text.find('\n', i);
        if (e == std::string::npos) {
            lines.push_back(text.substr(i));
            break;
        }
        lines.push_back(text.substr(i, e - i));
        i = e + 1;
    }
    return lines;
}

std::string readFixture(const QString& name)
{
    QFile f(testSourceDir() + QStringLiteral("/tests/platform/editor/highlight/fixtures/") + name);
    // A file that can't be opened reads as empty; the golden test turns that into a failure
    // through its checks on the source and on the number of rows.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

// Lexes the lines one after the other, each from the state the one before left.
std::vector<std::string> lexAll(const hl::Highlighter& h, const std::vector<std::string>& lines)
{
    std::vector<std::string> out;
    int state = 0;
    for (const std::string& line : lines) {
        // 0xFF marks bytes not yet written. lexLine gets a bare pointer, so the buffer must be as
        // long as the line, and a byte it leaves out shows up as ! in the row.
        std::vector<hl::Item> items(line.size(), 0xFF);
        state = h.lexLine(line, state, items.data());
        std::string row;
        for (hl::Item it : items)
            row += it == 0xFF ? '!' : itemChar(it);
        out.push_back(row);
    }
    return out;
}

struct GoldenCase {
    const char* name; // fixture stem: <name>.txt (UTF-8 source) and <name>.items
    int set;
    std::vector<std::string> reserved; // empty: the highlighter's own list
    // Reaches the Perl highlighter alone; for the other sets the value has no effect.
    bool hereHtml;
};
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class HighlighterGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(HighlighterGolden, EveryByteGetsTheExpectedItem)
{
    const GoldenCase& c = GetParam();
    const std::string source = readFixture(QString::fromLatin1(c.name) + QStringLiteral(".txt"));
    // Without this stop, a missing source and a missing .items file would both give zero lines and
    // the case would pass.
    ASSERT_FALSE(source.empty());
    int lost = 0;
    const std::vector<std::string> lines = splitLines(cp932::fromUtf8(source, &lost).bytes());
    // The expected rows have one sign for each CP932 byte, so a character that can't be converted
    // would put the comparison out of step.
    ASSERT_EQ(lost, 0);

    auto h = hl::CreateHighlighter(c.set);
    ASSERT_TRUE(h);
    h->setReservedWords(c.reserved.empty() ? hl::DefaultReservedWords(c.set) : c.reserved);
    if (auto* perl = dynamic_cast<hl::PerlHighlighter*>(h.get()))
        perl->HereHtml = c.hereHtml;
    const std::vector<std::string> actual = lexAll(*h, lines);

    // With this variable set, the test writes the present output into the source tree as the new
    // expectation and is then skipped: nothing is compared in that run. Look through the changed
    // .items files before keeping them.
    if (qEnvironmentVariableIsSet("QC_WRITE_GOLDEN")) {
        QFile f(testSourceDir() + QStringLiteral("/tests/platform/editor/highlight/fixtures/") + QString::fromLatin1(c.name)
                + QStringLiteral(".items"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const std::string& row : actual)
            f.write((row + "\n").c_str());
        GTEST_SKIP() << "written";
    }

    const std::vector<std::string> expected = splitLines(readFixture(QString::fromLatin1(c.name) + QStringLiteral(".items")));
    // Must stop the test, since the loop below uses one index for both lists.
    ASSERT_EQ(expected.size(), lines.size());
    for (std::size_t n = 0; n < lines.size(); ++n) {
        // The line is turned back to UTF-8 for the message, and the number counts from 1 as an
        // editor does.
        EXPECT_EQ(actual[n], expected[n]) << c.name << " line " << n + 1 << ": " << cp932::toUtf8(lines[n]);
    }
}

// HTML brings its own words because its default list is empty. The other sets leave the list empty
// and so get their defaults.
INSTANTIATE_TEST_SUITE_P(Sets, HighlighterGolden, ::testing::Values(
    GoldenCase{"html", hl::SetHtml, {"FONT", "color"}, false},
    GoldenCase{"perl", hl::SetPerl, {}, true},
    GoldenCase{"java", hl::SetJava, {}, false},
    GoldenCase{"cpp", hl::SetCpp, {}, false},
    GoldenCase{"delphi", hl::SetDelphi, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Trail bytes that equal an ASCII delimiter: ソ and 表 end in "\" (5C), ± in "}"
// (7D), ー in "[" (5B), ＼ in "_" (5F).
struct TrailCase {
    const char* name;
    int set;
    const char* line; // UTF-8
    // The expected row counts CP932 bytes, not characters: 表 takes two signs here, though it is
    // three bytes in the UTF-8 line above.
    const char* items;
    int endState;     // -1: not checked
};
void PrintTo(const TrailCase& c, std::ostream* os) { *os << c.name; }

class HighlighterTrailBytes : public ::testing::TestWithParam<TrailCase> {};

// Each line is lexed alone from the normal state. A trail byte taken for a delimiter shows either
// in the row or in the state that would leak into the next line.
TEST_P(HighlighterTrailBytes, TrailByteIsNeverAnAsciiDelimiter)
{
    const TrailCase& c = GetParam();
    auto h = hl::CreateHighlighter(c.set);
    h->setReservedWords(hl::DefaultReservedWords(c.set));
    const std::string line = cp932::fromUtf8(c.line).bytes();
    std::vector<hl::Item> items(line.size(), 0xFF);
    const int state = h->lexLine(line, 0, items.data());
    std::string row;
    for (hl::Item it : items)
        row += itemChar(it);
    EXPECT_EQ(row, c.items);
    if (c.endState >= 0) {
        EXPECT_EQ(state, c.endState);
    }
}

// In the first case ソ is 83 5C. Read as a backslash, the 5C would escape the closing quote and the
// string would swallow ;x; the row 888842 shows it closed after four bytes. The #define ending in
// 表 must return 0, as a real backslash there would continue the directive. In "{±" the 7D must not
// close the comment, so state 1 is expected.
INSTANTIATE_TEST_SUITE_P(Cases, HighlighterTrailBytes, ::testing::Values(
    TrailCase{"CppStringEndingInSo", hl::SetCpp, "\"ソ\";x", "888842", 0},
    TrailCase{"CppPreprocessorEndingInHyo", hl::SetCpp, "#define A 表", "777777777777", 0},
    TrailCase{"JavaCharOfHyo", hl::SetJava, "'表'+1", "777745", 0},
    TrailCase{"DelphiBraceCommentWithPlusMinus", hl::SetDelphi, "{±} x", "6666.2", 0},
    TrailCase{"DelphiOpenCommentWithPlusMinus", hl::SetDelphi, "{±", "666", 1},
    TrailCase{"PerlQuoteInBracesWithPlusMinus", hl::SetPerl, "q{±} x", "ddddd.2", 0},
    TrailCase{"PerlStringEndingInSo", hl::SetPerl, "'ソ';", "88884", 0},
    TrailCase{"HtmlTextWithLongVowelMark", hl::SetHtml, "ー<b>", "..232", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HighlighterReservedWords, SettableListsAndLetterCase)
{
    hl::DelphiHighlighter delphi;
    // The list comes as text, one word a line; blanks round a word and empty lines are dropped.
    // Delphi ignores case on both sides: Begin in the list matches BEGIN, and END matches end.
    delphi.setReservedWordsText("Begin\r\n  END  \r\n\r\n");
    std::vector<hl::Item> items(9);
    delphi.lexLine("BEGIN end", 0, items.data());
    EXPECT_EQ(items, (std::vector<hl::Item>{1, 1, 1, 1, 1, 0, 1, 1, 1}));

    hl::CppHighlighter cpp; // case matters in C++
    cpp.setReservedWords({"int"});
    // The buffer is cut to the seven bytes of the new line. INT comes out as an ordinary word,
    // item 2, and int as a reserved one, item 1.
    items.assign(7, 0xFF);
    cpp.lexLine("INT int", 0, items.data());
    EXPECT_EQ(items, (std::vector<hl::Item>{2, 2, 2, 0, 1, 1, 1}));

    // The highlighters' own lists hold the documented numbers of words.
    EXPECT_EQ(hl::DefaultReservedWords(hl::SetPerl).size(), 21u);
    EXPECT_EQ(hl::DefaultReservedWords(hl::SetJava).size(), 47u);
    EXPECT_EQ(hl::DefaultReservedWords(hl::SetCpp).size(), 48u);
    EXPECT_EQ(hl::DefaultReservedWords(hl::SetDelphi).size(), 95u);
    EXPECT_TRUE(hl::DefaultReservedWords(hl::SetHtml).empty());
}

TEST(HighlighterHereDocument, HtmlColouringFollowsHereHtml)
{
    hl::PerlHighlighter perl;
    const std::vector<std::string> lines = {"print <<~END;", "<b>&amp;", "  END", "$x"};
    // One highlighter serves both passes. lexAll starts again at state 0, so just the flag differs
    // between them.
    for (bool html : {false, true}) {
        perl.HereHtml = html;
        const std::vector<std::string> rows = lexAll(perl, lines);
        // Without HTML colouring the whole body is item 12, c. With it, <b> becomes efe, items 14,
        // 15 and 14, where the HTML set itself gives 2, 3 and 2. The reference &amp; becomes five
        // k, item 20.
        EXPECT_EQ(rows[1], html ? "efekkkkk" : "cccccccc");
        EXPECT_EQ(rows[2], "ccccc"); // the indented terminator ends it
        EXPECT_EQ(rows[3], "77");
    }
}

} // namespace

namespace {

// Constructs that once ran away: each case lexes its lines in order and checks
// the items of every line, and that the state after the last one is the normal one.
struct RunawayCase {
    const char* name;
    int set;
    bool hereHtml;
    std::vector<std::string> lines; // UTF-8
    // Needs a row for each source line. Most cases end with a short probe such as "$x;" or "int
    // x;", whose plain colouring shows that the construct before it is closed.
    std::vector<std::string> items; // one row a line, in the fixtures' form
};
void PrintTo(const RunawayCase& c, std::ostream* os) { *os << c.name; }

class HighlighterRunaway : public ::testing::TestWithParam<RunawayCase> {};

// Lexes by hand instead of through lexAll, because it needs the state after the last line as well
// as the rows.
TEST_P(HighlighterRunaway, ConstructEndsWhereItShould)
{
    const RunawayCase& c = GetParam();
    auto h = hl::CreateHighlighter(c.set);
    h->setReservedWords(hl::DefaultReservedWords(c.set));
    if (auto* perl = dynamic_cast<hl::PerlHighlighter*>(h.get()))
        perl->HereHtml = c.hereHtml;
    std::vector<std::string> lines;
    for (const std::string& l : c.lines)
        lines.push_back(cp932::fromUtf8(l).bytes());
    int state = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::vector<hl::Item> items(lines[n].size(), 0xFF);
        state = h->lexLine(lines[n], state, items.data());
        std::string row;
        for (hl::Item it : items)
            row += it == 0xFF ? '!' : itemChar(it);
        // Prints source and row side by side, which helps when writing a new case. The checks
        // still run, unlike in the golden test's writing mode.
        if (qEnvironmentVariableIsSet("QC_PRINT_ROWS"))
            std::printf("%s | %s\n", c.lines[n].c_str(), row.c_str());
        // Guards the index into the expected rows: a case with too few of them fails here instead
        // of reading past the end.
        ASSERT_LT(n, c.items.size());
        EXPECT_EQ(row, c.items[n]) << "line " << n + 1 << ": " << c.lines[n];
    }
    EXPECT_EQ(state, 0) << "the state after the last line";
}

// Perl signs whose meaning hangs on what stands before or after them. After a value, // is an
// operator, 44, and not an empty match; y and s before => are keys, not quoting operators; and
// m;a; uses the semicolon as its delimiter. In the here-document cases the body holds a lone
// quote, which must not open a string. With two openers on one line the bodies follow in order: A
// ends the first, B the second.
INSTANTIATE_TEST_SUITE_P(Perl, HighlighterRunaway, ::testing::Values(
    RunawayCase{"DefinedOr", hl::SetPerl, false,
                {"$b // 0;", "$x;"},
                {"77.44.54", "774"}},
    RunawayCase{"DefinedOrAssign", hl::SetPerl, false,
                {"$opts{x} //= 1;", "$x;"},
                {"77777424.444.54", "774"}},
    RunawayCase{"DefinedOrAfterMethod", hl::SetPerl, false,
                {"$cv->FILE//'';", "$x;"},
                {"77744222244884", "774"}},
    RunawayCase{"SubstitutionWithCommas", hl::SetPerl, false,
                {"$p =~ s,\\\\,/,g;", "$x;"},
                {"77.44.bbbbbbbb4", "774"}},
    RunawayCase{"MatchWithSemicolons", hl::SetPerl, false,
                {"m;a;", "$x;"},
                {"bbbb", "774"}},
    RunawayCase{"FatCommaKeysAreNoQuotes", hl::SetPerl, false,
                {"%h = (y => 1, s => 2);", "$x;"},
                {"77.4.42.44.54.2.44.544", "774"}},
    RunawayCase{"HereDocAfterFilehandle", hl::SetPerl, false,
                {"print $fh <<EOT;", "a'b", "EOT", "$x;"},
                {"22222.777.ccccc4", "ccc", "ccc", "774"}},
    RunawayCase{"HereDocAfterBlock", hl::SetPerl, false,
                {"print {$o} <<\"E\";", "a'b", "E", "$x;"},
                {"22222.4774.ccccc4", "ccc", "c", "774"}},
    RunawayCase{"HereDocQuotedAfterBlank", hl::SetPerl, false,
                {"print << \"EOT\";", "a'b", "EOT", "$x;"},
                {"22222.cccccccc4", "ccc", "ccc", "774"}},
    RunawayCase{"TwoHereDocsOnOneLine", hl::SetPerl, false,
                {"f(<<A, <<B);", "a'", "A", "b\"", "B", "$x;"},
                {"24ccc4.ccc44", "cc", "c", "cc", "c", "774"}},
    RunawayCase{"SecondHereDocColouredAsHtml", hl::SetPerl, true,
                {"f(<<A, <<'B');", "A", "<b>", "B", "$x;"},
                {"24ccc4.ccccc44", "c", "efe", "c", "774"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A script or style body is plain until its closing tag, whatever < or quotes it holds, and
// </SCRIPT> closes it in capitals too. PHP goes the other way: a ?> inside a string does not close
// the block, even when the string began on the line before. For references, &amp before a blank is
// coloured without its semicolon, but &copy2024 is not, since a digit follows.
INSTANTIATE_TEST_SUITE_P(Html, HighlighterRunaway, ::testing::Values(
    RunawayCase{"ScriptBodyIsNoMarkup", hl::SetHtml, false,
                {"<script>if(i<n)x='a;</script>", "<b>"},
                {"23333332............223333332", "232"}},
    RunawayCase{"ScriptOverLines", hl::SetHtml, false,
                {"<script type=\"text/javascript\">", "for(i=0;i<n;i++) s='it';", "</SCRIPT>", "<b>"},
                {"2333333244442555555555555555552", "........................", "223333332", "232"}},
    RunawayCase{"StyleBody", hl::SetHtml, false,
                {"<style>a:after{content:'<p'}</style>", "<b>"},
                {"2333332.....................22333332", "232"}},
    RunawayCase{"UrlLeavesTheFullStop", hl::SetHtml, false,
                {"see http://a.jp/c. or http://b.jp,"},
                {"....ccccccccccccc.....ccccccccccc."}},
    RunawayCase{"ReferenceNeedsItsSemicolonBeforeDigits", hl::SetHtml, false,
                {"&copy2024 &amp &#38 &frac12;"},
                {"..........bbbb.bbbb.bbbbbbbb"}},
    RunawayCase{"PhpStringHoldingTheCloser", hl::SetHtml, false,
                {"<?php echo \"?>\"; ?>", "<b>"},
                {"9999999999999999999", "232"}},
    RunawayCase{"PhpStringOverLines", hl::SetHtml, false,
                {"<?php $a = 'x", "?>'; ?>", "<b>"},
                {"9999999999999", "9999999", "232"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Comment openers inside a string in a #define stay part of the directive, so the next line is
// lexed as code. The third case is the reverse: the backslash carries the line comment over
// "still", and it ends there because that line has no backslash.
INSTANTIATE_TEST_SUITE_P(Cpp, HighlighterRunaway, ::testing::Values(
    RunawayCase{"DefineHoldingAUrl", hl::SetCpp, false,
                {"#define U \"https://x\"", "int x;"},
                {"777777777777777777777", "111.24"}},
    RunawayCase{"DefineHoldingACommentOpener", hl::SetCpp, false,
                {"#define X \"/*\"", "int x;"},
                {"77777777777777", "111.24"}},
    RunawayCase{"LineCommentSplicedByBackslash", hl::SetCpp, false,
                {"// a \\", "still", "int x;"},
                {"666666", "66666", "111.24"}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Java, HighlighterRunaway, ::testing::Values(
    RunawayCase{"TemplateLiteral", hl::SetJava, false,
                {"var s = `a /* b`;", "int x;"},
                {"222.2.4.777777774", "111.24"}},
    RunawayCase{"TemplateLiteralOverLines", hl::SetJava, false,
                {"var s = `a", "/* b`;", "int x;"},
                {"222.2.4.77", "777774", "111.24"}},
    RunawayCase{"RegexAfterOperator", hl::SetJava, false,
                {"var r = /a\\/*b/g;", "int x;"},
                {"222.2.4.777777774", "111.24"}},
    RunawayCase{"DivisionStaysDivision", hl::SetJava, false,
                {"x = a / b / c;"},
                {"2.4.2.4.2.4.24"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A long file of the idioms above, generated: the state after its last line is
// the normal one for every set.
TEST(HighlighterRunawayFile, LongFileOfIdiomsEndsInTheNormalState)
{
    // Each list closes whatever it opens, so it can be repeated end to end. A state left over from
    // one idiom would meet the next one and could reach the end of the file.
    const std::vector<std::pair<int, std::vector<std::string>>> idioms = {
        {hl::SetPerl, {"my $v = $a // $b;", "$h{x} //= 1;", "$p =~ s,\\\\,/,g;", "print $fh <<EOT;", "it's",
                       "EOT", "print {$o} << \"E\";", "a\"b", "E", "f(<<A, <<B);", "a", "A", "b", "B"}},
        {hl::SetHtml, {"<script>", "if (a<b && c>'d') x = \"<p>\";", "</script>", "<style>a{b:'<'}</style>",
                       "<?php echo \"?>\"; ?>", "&copy2024 http://a.jp/."}},
        {hl::SetJava, {"var t = `a /* b`;", "var r = /\\/*x/g;", "var u = `", "/*`;", "x = a / b / c;"}},
        {hl::SetCpp, {"#define U \"http://x\"", "#define X \"/*\"", "// a \\", "b", "int x;"}},
    };
    for (const auto& [set, lines] : idioms) {
        auto h = hl::CreateHighlighter(set);
        std::vector<std::string> file;
        // 500 repeats put every idiom after the others many times; the last line of a list is
        // followed by its first.
        for (int n = 0; n < 500; ++n)
            file.insert(file.end(), lines.begin(), lines.end());
        int state = 0;
        for (const std::string& line : file) {
            std::vector<hl::Item> items(line.size());
            // The items are written but not compared; the state is what counts here. No reserved
            // words are set, so the end state must not depend on them.
            state = h->lexLine(line, state, items.data());
        }
        EXPECT_EQ(state, 0) << "set " << set;
    }
}

} // namespace

/*
 * Checks the search functions on CP932 text at three levels: which option bits survive
 * normalisation, the matches within one line, and the matches in a whole text. Line searches take
 * a matcher and an output list from the caller, and both can be reused from one search to the
 * next. Searches of a whole text return their matches directly and take a thread count, which must
 * not change the result. An invalid pattern has to surface as RegexError at both levels of search.
 */
#include "platform/editor/regex/findmatch.h"
#include "platform/editor/regex/sjistext.h"
#include "platform/text/cp932codec.h"

#include <gtest/gtest.h>

using rx::TMatchRecord;

namespace {

std::string S(const char* utf8) { return cp932::fromUtf8(utf8).bytes(); }

struct NormalizeCase {
    const char* name;
    unsigned requested;
    unsigned stored;
};
void PrintTo(const NormalizeCase& c, std::ostream* os) { *os << c.name; }

class SearchOptionsNormalization : public ::testing::TestWithParam<NormalizeCase> {};

// A pattern search drops soWholeWord and a plain one drops soFuzzy, while soMatchCase survives in
// both modes.
TEST_P(SearchOptionsNormalization, KeepsWhatTheModeAllows)
{
    EXPECT_EQ(rx::NormalizeSearchOptions(GetParam().requested), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchOptionsNormalization, ::testing::Values(
    NormalizeCase{"RegexpDropsWholeWord", rx::soRegexp | rx::soWholeWord, rx::soRegexp},
    NormalizeCase{"RegexpKeepsFuzzyAndCase", rx::soRegexp | rx::soFuzzy | rx::soMatchCase,
                  rx::soRegexp | rx::soFuzzy | rx::soMatchCase},
    NormalizeCase{"PlainDropsFuzzy", rx::soFuzzy | rx::soWholeWord, rx::soWholeWord},
    NormalizeCase{"PlainKeepsCase", rx::soMatchCase, rx::soMatchCase},
    NormalizeCase{"Nothing", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Expected records hold a position counted from 1 and a length, both in CP932 bytes: 漢字 takes 4
// bytes, so the abc after it is {5, 3}.
struct LineCase {
    const char* name;
    const char* line; // UTF-8
    bool endsFile;
    const char* find;
    unsigned options;
    std::vector<TMatchRecord> expected;
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class FindMatchesInLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(FindMatchesInLine, FindsTheOccurrences)
{
    const LineCase& c = GetParam();
    rx::TAWKStrEx matcher;
    // Starts with a stale record to prove that the search replaces the list, even when it finds
    // nothing, as with an empty find string.
    std::vector<TMatchRecord> list{{7, 7}};
    const int n = rx::FindMatchesInLine(S(c.line), c.endsFile, S(c.find), c.options, matcher, list);
    EXPECT_EQ(n, static_cast<int>(list.size()));
    EXPECT_EQ(list, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindMatchesInLine, ::testing::Values(
    LineCase{"WholeWordAmongKanji", "漢字abc。xabc abcd abc-def", true, "abc", rx::soWholeWord, {{5, 3}}},
    LineCase{"PlainIgnoresCaseOfFullWidth", "ＡＢｃ abc", true, "ａｂｃ", 0, {{1, 6}}},
    LineCase{"PlainOnlyAtCharacterStarts", "アA", true, "A", rx::soMatchCase, {{3, 1}}},
    LineCase{"PlainNeverOverlaps", "aaaa", true, "aa", rx::soMatchCase, {{1, 2}, {3, 2}}},
    LineCase{"EmptyFindsNothing", "abc", true, "", 0, {}},
    LineCase{"RegexLowerCasedBothSides", "Foo fOO", true, "FO+", rx::soRegexp, {{1, 3}, {5, 3}}},
    LineCase{"RegexMatchCase", "Foo fOO", true, "FO+", rx::soRegexp | rx::soMatchCase, {}},
    LineCase{"RegexLineEndBeforeBreak", "abc", false, "c$", rx::soRegexp, {{3, 1}}},
    LineCase{"RegexLineEndAtEndOfFile", "abc", true, "c$", rx::soRegexp, {{3, 1}}},
    LineCase{"RegexNoBackslashInsideHyo", "表\\", true, "\\\\", rx::soRegexp, {{3, 1}}},
    LineCase{"RegexFuzzy", "カナかな", true, "ｶﾅ", rx::soRegexp | rx::soFuzzy, {{1, 4}, {5, 4}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Searches one after another (as a replace-all makes them): each find string
// is read as its own mode reads it, a pattern keeping its escapes.
TEST(FindMatchesInLineInTurn, EachSearchUsesItsOwnFindStringAndMode)
{
    struct Step {
        const char* find;
        unsigned options;
        std::vector<TMatchRecord> expected;
    };
    // In the searched text a is byte 1, W 2, the hyphen 3, the backslash 4 and w 5. Plain \W
    // therefore finds the two bytes at 4, whereas the pattern finds the hyphen and the backslash
    // singly.
    const Step steps[] = {
        {"\\W", 0, {{4, 2}}},                    // the text "\w" after lower-casing
        {"\\W", rx::soRegexp, {{3, 1}, {4, 1}}},  // no word character
        {"\\W", 0, {{4, 2}}},
        {"A", 0, {{1, 1}}},
        {"W", rx::soMatchCase, {{2, 1}}},
    };
    // One matcher serves all steps, so a pattern or mode left over from the step before would show
    // up as a wrong list.
    rx::TAWKStrEx matcher;
    std::vector<TMatchRecord> list;
    for (const Step& step : steps) {
        rx::FindMatchesInLine("aW-\\w", true, step.find, step.options, matcher, list);
        EXPECT_EQ(list, step.expected) << step.find << " options " << step.options;
    }
}

TEST(FindMatchesInLineErrors, InvalidPatternRaises)
{
    rx::TAWKStrEx matcher;
    std::vector<TMatchRecord> list;
    EXPECT_THROW(rx::FindMatchesInLine("abc", true, "a(", rx::soRegexp, matcher, list), rx::RegexError);
}

} // namespace

namespace {

TEST(FindAllInText, SameMatchesOnOneThreadAndOnMany)
{
    // Some 3 MB of mixed lines and breaks, so that several threads take part.
    std::string text;
    const std::string lines[] = {S("abc 表示abc\r\n"), S("xabc ソabc\n"), S("ABC\r"), S("漢字abc。\r\n")};
    for (int i = 0; text.size() < 3u << 20; ++i)
        text += lines[i % 4];
    // Gives every option set, including the pattern anchored with $, a match in the last three
    // bytes, which the check on the final offset relies on.
    text += "abc"; // no break at the end
    for (unsigned options : {0u, unsigned(rx::soWholeWord), unsigned(rx::soRegexp), unsigned(rx::soMatchCase)}) {
        const auto one = rx::FindAllInText(text, options & rx::soRegexp ? "ab+c$" : "abc", options, 1);
        const auto many = rx::FindAllInText(text, options & rx::soRegexp ? "ab+c$" : "abc", options, 6);
        EXPECT_EQ(one, many) << options;
        ASSERT_FALSE(one.empty());
        // Offset counts from 0 here, unlike the positions of TMatchRecord. Lower-casing is needed
        // because searches without soMatchCase also return ABC.
        for (const rx::TTextMatch& m : one)
            EXPECT_EQ(rx::SjisLowerCase(text.substr(m.Offset, 3)), "abc") << options << " at " << m.Offset;
        EXPECT_EQ(one.back().Offset, text.size() - 3);
    }
}

TEST(FindAllInText, MatchesReachOnlyIntoTheirOwnBreak)
{
    // The c characters stand at offsets 1, 4 and 7. The last has no break after it, so only the c$
    // alternative can match it.
    const std::string text = "ac\nbc\r\nc";
    const auto all = rx::FindAllInText(text, "c\\r\\n|c$", rx::soRegexp | rx::soMatchCase, 1);
    // The LF line gets CR LF appended for the search; its match ends at its own LF.
    EXPECT_EQ(all, (std::vector<rx::TTextMatch>{{1, 2}, {4, 3}, {7, 1}}));
    EXPECT_TRUE(rx::FindAllInText("", "a", 0).empty());
    // An exception escaping a thread's function would end the process, so a bad pattern has to
    // reach the caller as RegexError with several threads too.
    EXPECT_THROW(rx::FindAllInText(std::string(4 << 20, 'a'), "(", rx::soRegexp, 4), rx::RegexError);
}

} // namespace

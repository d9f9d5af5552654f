#include "platform/editor/regex/findmatch.h"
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

TEST(FindMatchesInLineErrors, InvalidPatternRaises)
{
    rx::TAWKStrEx matcher;
    std::vector<TMatchRecord> list;
    EXPECT_THROW(rx::FindMatchesInLine("abc", true, "a(", rx::soRegexp, matcher, list), rx::RegexError);
}

} // namespace

#include "platform/editor/regex/awkstr.h"
#include "platform/editor/regex/fuzzy.h"
#include "platform/editor/regex/sjistext.h"
#include "platform/text/cp932codec.h"

#include <gtest/gtest.h>

using rx::TMatchRecord;

namespace {

std::string S(const char* utf8) { return cp932::fromUtf8(utf8).bytes(); }

// ---- whole words -------------------------------------------------------------

struct WholeWordCase {
    const char* name;
    const char* text; // UTF-8
    const char* word;
    bool found;
};
void PrintTo(const WholeWordCase& c, std::ostream* os) { *os << c.name; }

class WholeWord : public ::testing::TestWithParam<WholeWordCase> {};

TEST_P(WholeWord, OccurrenceStandsAsAWord)
{
    const std::string text = S(GetParam().text), word = S(GetParam().word);
    const std::size_t at = text.find(word);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(rx::IsWholeWord(text, static_cast<int>(at) + 1, static_cast<int>(word.size())), GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(Cases, WholeWord, ::testing::Values(
    WholeWordCase{"BetweenKanjiAndPunctuation", "漢字abc。", "abc", true},
    WholeWordCase{"LetterBefore", "xabc", "abc", false},
    WholeWordCase{"LetterAfter", "abcd", "abc", false},
    WholeWordCase{"HyphenIsAWordCharacter", "abc-def", "abc", false},
    WholeWordCase{"BlanksAround", "a abc b", "abc", true},
    WholeWordCase{"WholeText", "abc", "abc", true},
    WholeWordCase{"KatakanaAfterHiragana", "ひらがなカタカナ", "カタカナ", true},
    WholeWordCase{"KatakanaInsideKatakana", "カタカナ", "タカ", false},
    WholeWordCase{"FullWidthLatinAfterHalfWidth", "abｃｄ", "ｃｄ", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharClass, TableOfClasses)
{
    const std::string t = S("a-\t,ｱ､ＡアあＢ漢　");
    // a - TAB , ｱ ､ Ａ(2) ア(2) あ(2) Ｂ(2) 漢(2) 　(2)
    const int expected[] = {1, 1, 0, 0, 2, 0, 3, 3, 4, 4, 5, 5, 3, 3, 6, 6, 0, 0};
    ASSERT_EQ(t.size(), sizeof(expected) / sizeof(expected[0]));
    for (std::size_t i = 0; i < t.size(); ++i)
        EXPECT_EQ(rx::CharClass(t, static_cast<int>(i) + 1), expected[i]) << "byte " << i + 1;
    EXPECT_EQ(rx::CharClass(t, 0), 0);
    EXPECT_EQ(rx::CharClass(t, static_cast<int>(t.size()) + 1), 0);
    EXPECT_EQ(rx::CharClass(std::string("\0", 1), 1), 0);
}

TEST(CharClass, TrailByteThatLooksLikeALetterBelongsToItsCharacter)
{
    // ア is 83 41: its trail byte is "A", yet the character is katakana.
    const std::string t = S("アア");
    EXPECT_EQ(rx::CharClass(t, 2), 4);
    EXPECT_EQ(rx::CharClass(t, 4), 4);
    // A run of lead-range bytes: 表 (95 5C) after 亜 (88 9F) keeps the pairing.
    const std::string u = S("亜表");
    EXPECT_EQ(rx::SjisCharStartAt(u, 3), 2u);
    EXPECT_EQ(rx::SjisCharStartAt(u, 1), 0u);
}

// ---- lower-casing -------------------------------------------------------------

TEST(SjisLowerCase, FoldsAsciiAndFullWidthLettersButNeverTrailBytes)
{
    EXPECT_EQ(rx::SjisLowerCase(S("ABCｘＹＺ")), S("abcｘｙｚ"));
    // ア (83 41), ソ (83 5C), Ｚ (82 79): the trail bytes stay as they are.
    EXPECT_EQ(rx::SjisLowerCase(S("アソＺ")), S("アソｚ"));
    EXPECT_EQ(rx::SjisLowerCase(S("ΑΩАЯЁ")), S("αωаяё"));
}

TEST(SjisLowerCase, PatternKeepsEscapesAndGroupNames)
{
    EXPECT_EQ(rx::SjisLowerCasePattern("A\\D\\W(?<Name>B)\\k<Name>\\p{Alpha}[A-Z]"),
              "a\\D\\W(?<Name>b)\\k<Name>\\p{Alpha}[a-z]");
    EXPECT_EQ(rx::SjisLowerCasePattern(S("Ａ表B")), S("ａ表b"));
}

// ---- MatchAll ---------------------------------------------------------------

struct MatchCase {
    const char* name;
    const char* pattern; // UTF-8
    const char* text;    // UTF-8
    std::vector<TMatchRecord> expected;
    bool fuzzy = false;
};
void PrintTo(const MatchCase& c, std::ostream* os) { *os << c.name; }

class MatchAll : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchAll, RecordsTheExpectedMatches)
{
    rx::TAWKStrEx m;
    m.UseFuzzyCharDic = GetParam().fuzzy;
    m.SetRegExp(S(GetParam().pattern));
    std::vector<TMatchRecord> list{{99, 99}};
    const int n = m.MatchAll(S(GetParam().text), list);
    EXPECT_EQ(n, static_cast<int>(list.size()));
    EXPECT_EQ(list, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MatchAll, ::testing::Values(
    // a* matches the empty text at every other place: only the runs count, and the
    // step over an empty match never lands on the trail byte of 漢 or ア.
    MatchCase{"EmptyMatchesAreNotRecorded", "a*", "baab漢aアa", {{2, 2}, {7, 1}, {10, 1}}},
    // ア's trail byte is 0x41 "A": it must not be found by A.
    MatchCase{"TrailByteIsNotALetter", "A", "アA", {{3, 1}}},
    // 表 is 95 5C: its trail byte is a backslash.
    MatchCase{"BackslashNotInsideHyo", "\\\\", "表\\", {{3, 1}}},
    MatchCase{"LineStartOnlyAtTheStart", "^a", "aaa", {{1, 1}}},
    MatchCase{"LineEndBeforeCrLf", "c$", "abc\r\n", {{3, 1}}},
    MatchCase{"DotStopsAtCr", "b.*", "abc\r\n", {{2, 2}}},
    MatchCase{"TextEndBeforeCrLf", "c\\Z", "abc\r\n", {{3, 1}}},
    MatchCase{"DoubleByteClass", "[あ-ん]+", "アあいう漢", {{3, 6}}},
    MatchCase{"NoMatch", "z", "abc", {}},
    MatchCase{"EmptyText", "a*", "", {}},
    MatchCase{"FuzzyWidthAndCase", "abc", "ＡＢＣ-aBc", {{1, 6}, {8, 3}}, true},
    MatchCase{"FuzzyKana", "かな", "カナｶﾅかな", {{1, 4}, {5, 2}, {7, 4}}, true},
    MatchCase{"FuzzyVoicedHalfWidth", "ガ", "ｶﾞがガ", {{1, 2}, {3, 2}, {5, 2}}, true},
    MatchCase{"FuzzyInsideClass", "[a-c]+", "ＡＢｃd", {{1, 6}}, true},
    MatchCase{"FuzzyKeepsEscapes", "\\d+", "１2３", {{3, 1}}, true},
    MatchCase{"NotFuzzyIsExact", "abc", "ＡＢＣ-aBc", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MatchAllCase, CaseInsensitiveSearchMatchesLowerCasedPatternAndText)
{
    // The find code lower-cases both sides; \W must stay \W after that.
    rx::TAWKStrEx m;
    m.SetRegExp(rx::SjisLowerCasePattern(S("ＡＢ\\W+C")));
    std::vector<TMatchRecord> list;
    EXPECT_EQ(m.MatchAll(rx::SjisLowerCase(S("xｘａｂ  cｄ")), list), 1);
    EXPECT_EQ(list, (std::vector<TMatchRecord>{{4, 7}}));
    // Without lower-casing, the upper-case pattern misses the mixed text.
    m.SetRegExp(S("ＡＢ\\W+C"));
    EXPECT_EQ(m.MatchAll(S("xｘａｂ  cｄ"), list), 0);
}

TEST(MatchAllErrors, InvalidPatternIsToldInTheUsersWords)
{
    // The message is shown as it stands: Japanese, naming the mistake where it
    // is a common one, and never the engine's English.
    const struct {
        std::string pattern;
        const char* expected;
    } cases[] = {
        {"(abc", "正規表現が正しくありません。\n( に対応する ) がありません。"},
        {"abc)", "正規表現が正しくありません。\n) に対応する ( がありません。"},
        {"*a", "正規表現が正しくありません。\n繰り返しの記号 (* + ? {n}) の前に、繰り返す文字がありません。"},
        {"[z-a]", "正規表現が正しくありません。\n[ ] の中の範囲 (a-z など) が正しくありません。"},
        {"[abc", "正規表現が正しくありません。\n[ に対応する ] がありません。"},
        {"\\", "正規表現が正しくありません。\nパターンが \\ で終わっています。"},
        {"a{100001}", "正規表現が正しくありません。\n繰り返しの回数が大きすぎます。"},
        {"(a)\\2", "正規表現が正しくありません。\n後方参照が、まだない ( ) を指しています。"},
        // Any other mistake: the general sentence alone (no piece of the pattern).
        {S("表") + "(?z)", "正規表現が正しくありません。"},
    };
    rx::TAWKStrEx m;
    for (const auto& c : cases) {
        try {
            m.SetRegExp(c.pattern);
            ADD_FAILURE() << c.pattern << " compiled";
        } catch (const rx::RegexError& e) {
            EXPECT_EQ(e.kind(), rx::RegexError::Parse) << c.pattern;
            EXPECT_EQ(std::string(e.what()), c.expected) << c.pattern;
        }
    }
    // After a failure nothing is compiled, and a good pattern works again.
    EXPECT_FALSE(m.compiled());
    std::vector<TMatchRecord> list;
    EXPECT_EQ(m.MatchAll(std::string_view("abc"), list), 0);
    m.SetRegExp(std::string_view("b"));
    EXPECT_EQ(m.MatchAll(std::string_view("abc"), list), 1);
}

TEST(MatchAllErrors, RunawayBacktrackingIsBounded)
{
    rx::TAWKStrEx m;
    m.RetryLimit = 10000;
    m.SetRegExp(std::string_view("(a|aa)+$"));
    std::vector<TMatchRecord> list;
    try {
        m.MatchAll(std::string(40, 'a') + "b", list);
        ADD_FAILURE() << "no error";
    } catch (const rx::RegexError& e) {
        EXPECT_EQ(e.kind(), rx::RegexError::RetryLimit);
        EXPECT_EQ(std::string(e.what()), "正規表現の照合に時間がかかりすぎるため、検索を中止しました。\n"
                                         "パターンを見直してください。");
    }
}

TEST(MatchAllErrors, SearchBoundStopsSlowScans)
{
    // Each attempt stays under the per-attempt bound, but the scan as a whole does not.
    rx::TAWKStrEx m;
    m.RetryLimit = 1000000;
    m.SearchRetryLimit = 2000;
    m.SetRegExp(std::string_view("[a-z]+x"));
    std::vector<TMatchRecord> list;
    EXPECT_THROW(m.MatchAll(std::string(5000, 'a'), list), rx::RegexError);
    m.SearchRetryLimit = 0;
    EXPECT_EQ(m.MatchAll(std::string(500, 'a') + "x", list), 1);
}

TEST(Fuzzy, VariantsOfACharacter)
{
    const auto has = [](const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    const auto a = rx::FuzzyVariants("a");
    EXPECT_EQ(a.front(), "a");
    EXPECT_TRUE(has(a, "A") && has(a, S("ａ")) && has(a, S("Ａ")));
    const auto ka = rx::FuzzyVariants(S("カ"));
    EXPECT_TRUE(has(ka, S("か")) && has(ka, S("ｶ")));
    EXPECT_EQ(rx::FuzzyVariants(S("漢")).size(), 1u);
}

} // namespace

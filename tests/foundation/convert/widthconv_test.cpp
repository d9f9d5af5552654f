/*
 * Checks the conversions between full and half width, hiragana and katakana, and upper and lower
 * case on CP932 text. A large table pairs each function with inputs and exact results. The tests
 * after it go through byte ranges, because the second byte of a double-byte character can look
 * like an ASCII letter or a backslash. The constant strings list matching characters in the same
 * order, so one string can be the input of one conversion and the expected result of another. The
 * last tests check round trips and agreement with the editor's fuzzy search.
 */
#include "foundation/convert/widthconv.h"
#include "platform/editor/regex/fuzzy.h"
#include "tests/foundation/convert/convtestutil.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct ConvCase {
    const char* name;
    // Each row brings its own function, so a single test body serves every conversion.
    TTextConversion convert;
    SjisString input;
    SjisString expected;
};

void PrintTo(const ConvCase& c, std::ostream* os) { *os << c.name; }

class ConversionTable : public ::testing::TestWithParam<ConvCase> {};

TEST_P(ConversionTable, Converts)
{
    const ConvCase& c = GetParam();
    EXPECT_EQ(c.convert(c.input), c.expected);
}

// Takes the bytes as they are, for input that a UTF-8 literal cannot express, such as a lead byte
// with nothing after it. A literal passed here ends at its first zero byte.
SjisString bytes(std::string b) { return SjisString(std::move(b)); }

// Every half-width katakana A6-DD in code order, and its full-width forms.
SjisString allHalfKana()
{
    std::string s;
    // These 56 codes include B0, the long vowel mark, which is why ー stands between the small and
    // the normal kana in both strings below. The voiced marks DE and DF are left out, as they
    // would join with a kana before them.
    for (int b = 0xA6; b <= 0xDD; ++b)
        s.push_back(char(b));
    return SjisString(s);
}
// Must keep the code order of A6 to DD: the tables compare it with allHalfKana() as a whole, so a
// single swapped character fails several rows.
const char* kAllKatakana = "ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノ"
                           "ハヒフヘホマミムメモヤユヨラリルレロワン";
// ー has no hiragana form and stands for itself here.
const char* kAllHiragana = "をぁぃぅぇぉゃゅょっーあいうえおかきくけこさしすせそたちつてとなにぬねの"
                           "はひふへほまみむめもやゆよらりるれろわん";
// Each entry is a kana byte followed by a mark byte, so it takes 2 bytes, the same as its single
// full-width character in the next string. Later tests rely on this to step through it.
const char* kHalfVoiced = "ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｳﾞ";
const char* kFullVoiced = "ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴ";
// Ends in the katakana ヴ because the conversion to hiragana leaves that character alone.
const char* kHiraVoiced = "がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽヴ";
const char* kAsciiSymbols = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
// Matches kAsciiSymbols place by place. Four partners are easy to get wrong: the double quote
// pairs with ”, the single quote with ’, the backslash with ￥ and the tilde with ￣. So ＼ has no
// half-width partner and is copied, as HalfUncoveredCopied checks.
const char* kFullSymbols = "！”＃＄％＆’（）＊＋，－．／：；＜＝＞？＠［￥］＾＿｀｛｜｝￣";

// A mark joins just a kana that has such a form: in ｶﾞｷﾟ the first pair gives ガ, but ｷ takes no ﾟ,
// so the mark becomes ゜ on its own. The two conversions to full width differ on purpose:
// ConvertToFullWidth turns ｳﾞ into ヴ and a lone ﾞ into ゛, while ConvertHalfKanaToFull gives ウ゛ and
// copies the lone mark. In FullLeadAtEnd, "a" becomes 82 81 and the lead byte 82 with no partner
// is copied.
const ConvCase kCases[] = {
    // ---- to full width ----
    { "FullAscii", ConvertToFullWidth, S("Ab 9z"), S("Ａｂ　９ｚ") },
    { "FullAsciiSymbols", ConvertToFullWidth, S(kAsciiSymbols), S(kFullSymbols) },
    { "FullEveryKana", ConvertToFullWidth, allHalfKana(), S(kAllKatakana) },
    { "FullPunctuation", ConvertToFullWidth, S("｡｢｣､･"), S("。「」、・") },
    { "FullEveryVoicedPair", ConvertToFullWidth, S(kHalfVoiced), S(kFullVoiced) },
    { "FullGaKiMaru", ConvertToFullWidth, S("ｶﾞｷﾟ"), S("ガキ゜") },
    { "FullMarkAfterKanaWithoutPair", ConvertToFullWidth, S("ｱﾞｶ"), S("ア゛カ") },
    { "FullPa", ConvertToFullWidth, S("ﾊﾟ"), S("パ") },
    { "FullVu", ConvertToFullWidth, S("ｳﾞ"), S("ヴ") },
    { "FullLoneMarks", ConvertToFullWidth, S("ﾞﾟ"), S("゛゜") },
    { "FullMarkFirst", ConvertToFullWidth, S("ﾞｶﾞﾞ"), S("゛ガ゛") },
    { "FullDoubleBytesCopied", ConvertToFullWidth, S("漢字かなＡ表ソ"), S("漢字かなＡ表ソ") },
    { "FullControlsCopied", ConvertToFullWidth, bytes("\t\r\n\x7F\xA0"), bytes("\t\r\n\x7F\xA0") },
    { "FullLeadAtEnd", ConvertToFullWidth, bytes("a\x82"), bytes("\x82\x81\x82") },

    // ---- to half width ----
    { "HalfGaGi", ConvertToHalfWidth, S("がぎ"), S("ｶﾞｷﾞ") },
    { "HalfEveryKatakana", ConvertToHalfWidth, S(kAllKatakana), allHalfKana() },
    { "HalfEveryHiragana", ConvertToHalfWidth, S(kAllHiragana), allHalfKana() },
    { "HalfEveryVoicedKatakana", ConvertToHalfWidth, S(kFullVoiced), S(kHalfVoiced) },
    { "HalfEveryVoicedHiragana", ConvertToHalfWidth, S(kHiraVoiced), S(kHalfVoiced) },
    { "HalfAlnum", ConvertToHalfWidth, S("　ＡＺａｚ０９"), S(" AZaz09") },
    { "HalfSymbols", ConvertToHalfWidth, S(kFullSymbols), S(kAsciiSymbols) },
    { "HalfJapanesePunctuation", ConvertToHalfWidth, S("。「」、・ー゛゜"), S("｡｢｣､･ｰﾞﾟ") },
    { "HalfUncoveredCopied", ConvertToHalfWidth, S("ゐゑヵヶヰ＼“漢ｱA"), S("ゐゑヵヶヰ＼“漢ｱA") },

    // ---- to half width, hiragana staying ----
    { "HalfKeepHiragana", ConvertToHalfWidthExceptHiragana, S("がガあアをヲ"), S("がｶﾞあｱをｦ") },
    { "HalfKeepHiraganaVu", ConvertToHalfWidthExceptHiragana, S("ヴーぱ"), S("ｳﾞｰぱ") },
    { "HalfKeepHiraganaOthers", ConvertToHalfWidthExceptHiragana, S("ＡＢ！。　"), S("AB!｡ ") },

    // ---- letters, digits and ASCII symbols only ----
    { "AlnumLetters", ConvertAlnumToHalfWidth, S("　ＡＢｃ１"), S(" ABc1") },
    { "AlnumSymbols", ConvertAlnumToHalfWidth, S(kFullSymbols), S(kAsciiSymbols) },
    { "AlnumKanaStay", ConvertAlnumToHalfWidth, S("アがーヴ。「」、・゛゜"), S("アがーヴ。「」、・゛゜") },

    // ---- hiragana and katakana ----
    { "KatakanaPlain", ConvertToKatakana, S(kAllHiragana), S(kAllKatakana) },
    { "KatakanaVoiced", ConvertToKatakana, S(kHiraVoiced), S(kFullVoiced) },
    { "KatakanaOthersCopied", ConvertToKatakana, S("ゐゑｱＡ漢ア"), S("ゐゑｱＡ漢ア") },
    { "HiraganaPlain", ConvertToHiragana, S(kAllKatakana), S(kAllHiragana) },
    { "HiraganaVoiced", ConvertToHiragana, S(kFullVoiced), S(kHiraVoiced) },
    { "HiraganaVuStays", ConvertToHiragana, S("ヴ"), S("ヴ") },
    { "HiraganaOthersCopied", ConvertToHiragana, S("ヵヶヰヱｱA漢あ"), S("ヵヶヰヱｱA漢あ") },

    // ---- half-width kana only to full width ----
    { "KanaPaKaMaru", ConvertHalfKanaToFull, S("ﾊﾟｶﾟ"), S("パカ゜") },
    { "KanaVuSplits", ConvertHalfKanaToFull, S("ｳﾞ"), S("ウ゛") },
    { "KanaVoiced", ConvertHalfKanaToFull, S("ｶﾞｺﾞｻﾞｿﾞﾀﾞﾄﾞﾊﾞﾎﾞﾊﾟﾎﾟ"), S("ガゴザゾダドバボパポ") },
    { "KanaEvery", ConvertHalfKanaToFull, S("ｦｧｨｩｪｫｬｭｮｯｱｲｳｴｵﾅﾆﾇﾈﾉﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝ"),
        S("ヲァィゥェォャュョッアイウエオナニヌネノマミムメモヤユヨラリルレロワン") },
    { "KanaMarkAfterKanaWithoutPair", ConvertHalfKanaToFull, S("ｱﾞﾏﾟ"), S("ア゛マ゜") },
    { "KanaLoneMarkCopied", ConvertHalfKanaToFull, S("ﾞｱ") , S("ﾞア") },
    { "KanaMarkAfterLongVowelCopied", ConvertHalfKanaToFull, S("ｰﾞ"), S("ーﾞ") },
    { "KanaSecondMarkCopied", ConvertHalfKanaToFull, S("ｶﾞﾞ"), S("ガﾞ") },
    { "KanaPunctuation", ConvertHalfKanaToFull, S("｡｢｣､･ｰ"), S("。「」、・ー") },
    { "KanaAsciiAndA0Copied", ConvertHalfKanaToFull, bytes("AZ az 09 !\\~\xA0"), bytes("AZ az 09 !\\~\xA0") },

    // ---- letter case ----
    { "LowerAscii", ConvertToLowerCase, S("ABC xyz @[`{"), S("abc xyz @[`{") },
    { "LowerFullWidth", ConvertToLowerCase, S("ＡＺａｚ"), S("ａｚａｚ") },
    { "LowerGreekCyrillic", ConvertToLowerCase, S("ΑΩαЁАЯ"), S("αωαёая") },
    { "LowerKanaAndKanjiStay", ConvertToLowerCase, S("アソ表ｱ"), S("アソ表ｱ") },
    { "UpperAscii", ConvertToUpperCase, S("abc XYZ @[`{"), S("ABC XYZ @[`{") },
    { "UpperFullWidth", ConvertToUpperCase, S("ａｚＡＺ"), S("ＡＺＡＺ") },
    { "UpperGreekCyrillic", ConvertToUpperCase, S("αωΩёаяо"), S("ΑΩΩЁАЯО") },
    { "UpperKanaAndKanjiStay", ConvertToUpperCase, S("ピャソ表ｱ"), S("ピャソ表ｱ") },
};

// The row name is used as the test name, so two rows with the same name cannot stand in this
// table.
INSTANTIATE_TEST_SUITE_P(Width, ConversionTable, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<ConvCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Table bytes that the UTF-8 literals must give.

TEST(ConversionBytes, SymbolsTakeTheCp932Forms)
{
    // － 817C, ” 8168, ’ 8166, ￥ 818F, ￣ 8150, ｀ 814D, ー 815B.
    EXPECT_EQ(ConvertToFullWidth(bytes("-\"'\\~`\xB0")),
        bytes("\x81\x7C\x81\x68\x81\x66\x81\x8F\x81\x50\x81\x4D\x81\x5B"));
}

// ---------------------------------------------------------------------------
// Trail bytes that look like ASCII letters or a backslash.

TEST(TrailBytes, KanjiWithAsciiLikeTrailsPassEveryConversion)
{
    // A new conversion has to be added here by hand to be covered by this test.
    const TTextConversion all[] = { ConvertToFullWidth, ConvertToHalfWidth, ConvertToHalfWidthExceptHiragana,
        ConvertAlnumToHalfWidth, ConvertToKatakana, ConvertToHiragana, ConvertHalfKanaToFull, ConvertToLowerCase,
        ConvertToUpperCase };
    std::string text;
    // Each lead is joined with all 63 trails from 40 to 7E, which include every ASCII letter and
    // the backslash. A conversion that looked at single bytes would, for example, turn 95 41 into
    // 95 61 when lowering, and so into another kanji.
    for (const int lead : { 0x89, 0x95, 0x9F, 0xE0, 0xEA }) {
        for (int trail = 0x40; trail <= 0x7E; ++trail) {
            text.push_back(char(lead));
            text.push_back(char(trail));
        }
    }
    const SjisString input(text);
    for (const TTextConversion convert : all)
        EXPECT_EQ(convert(input), input);
}

TEST(TrailBytes, KanaWithAsciiLikeTrailsConvertAsWholeCharacters)
{
    // ア 8341, ソ 835C, ザ 835A: the trail is never taken for A, \ or Z.
    EXPECT_EQ(ConvertToHalfWidth(S("アソザ")), S("ｱｿｻﾞ"));
    // Goes from 83 to 82 in the lead byte as well, so the character has to be looked up as a pair.
    EXPECT_EQ(ConvertToHiragana(S("アソザ")), S("あそざ"));
    // 表 is 95 5C: its second byte must stay, while the real backslash after it becomes ￥.
    EXPECT_EQ(ConvertToFullWidth(S("表A\\")), S("表Ａ￥"));
    EXPECT_EQ(ConvertAlnumToHalfWidth(S("表ソＡ")), S("表ソA"));
}

// The case conversions over every double-byte character of the first rows
// agree with Unicode's case mapping, and nothing else changes.
TEST(TrailBytes, CaseOfDoubleBytesFollowsUnicode)
{
    for (int lead = 0x81; lead <= 0x84; ++lead) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            // 7F is not a valid trail byte in CP932.
            if (trail == 0x7F)
                continue;
            const SjisString ch(std::string { char(lead), char(trail) });
            int lost = 0;
            const QString u = cp932::toUnicode(ch, &lost);
            // The character itself is the default expectation, so codes that do not decode and
            // characters without case must come back unchanged.
            SjisString lower = ch;
            SjisString upper = ch;
            if (!lost && u.size() == 1 && u[0].unicode() != cp932::kReplacementChar) {
                const SjisString l = cp932::fromUnicode(u.toLower());
                const SjisString up = cp932::fromUnicode(u.toUpper());
                // A mapping counts only if its result is again one double-byte character that
                // decodes to the same letter. Ａ (82 60) lowers to ａ (82 81) and passes; a letter
                // whose partner is not in CP932 must stay as it is.
                if (l.size() == 2 && cp932::toUnicode(l) == u.toLower())
                    lower = l;
                if (up.size() == 2 && cp932::toUnicode(up) == u.toUpper())
                    upper = up;
            }
            EXPECT_EQ(ConvertToLowerCase(ch), lower) << "code " << std::hex << lead << trail;
            EXPECT_EQ(ConvertToUpperCase(ch), upper) << "code " << std::hex << lead << trail;
        }
    }
}

// ---------------------------------------------------------------------------
// Round trips over the whole tables.

TEST(RoundTrip, EveryHalfWidthCharacterComesBack)
{
    // In code order no mark follows a kana that could take it: DE comes after ﾝ and DF after DE.
    // Every byte of these two ranges therefore gives a character of its own, and joining is tested
    // by the voiced pairs added below.
    std::string half;
    for (int b = 0x20; b <= 0x7E; ++b)
        half.push_back(char(b));
    for (int b = 0xA1; b <= 0xDF; ++b)
        half.push_back(char(b));
    const SjisString text = SjisString(half) + S(kHalfVoiced);
    const SjisString full = ConvertToFullWidth(text);
    // Steps by 2 because every result should be double-byte. A single byte left over would put all
    // later offsets out of step, so the first failure ends the test.
    for (std::size_t i = 0; i < full.size(); i += 2)
        ASSERT_TRUE(IsSjisLead(full[i])) << "offset " << i; // every character became double-byte
    // The joined characters must split again into kana and mark, and ￥ and ￣ must return as
    // backslash and tilde.
    EXPECT_EQ(ConvertToHalfWidth(full), text);
}

TEST(RoundTrip, KanaBetweenHiraganaAndKatakana)
{
    // Starts from katakana, so ヴ and ー pass through the hiragana step unchanged and must still be
    // there after the second one.
    const SjisString kata = S(kAllKatakana) + S(kFullVoiced);
    EXPECT_EQ(ConvertToKatakana(ConvertToHiragana(kata)), kata);
}

// The kana tables agree with the editor's fuzzy matching, which derives its
// groups from Unicode: every half-width kana (and voiced pair), its katakana
// and its hiragana are variants of one another.
TEST(KanaTables, AgreeWithTheFuzzyVariants)
{
    std::vector<std::string> halves;
    for (int b = 0xA6; b <= 0xDD; ++b)
        halves.push_back(std::string(1, char(b)));
    const SjisString voiced = S(kHalfVoiced);
    // Two bytes are one kana with its mark, so the pair is looked up as a unit.
    for (std::size_t i = 0; i < voiced.size(); i += 2)
        halves.push_back(voiced.bytes().substr(i, 2));
    for (const std::string& half : halves) {
        const std::vector<std::string> variants = rx::FuzzyVariants(half);
        const SjisString kata = ConvertToFullWidth(SjisString(half));
        // Made from the katakana because ConvertToHiragana copies half-width kana unchanged. For ー
        // and ヴ the result equals kata, so the second check repeats the first.
        const SjisString hira = ConvertToHiragana(kata);
        EXPECT_NE(std::find(variants.begin(), variants.end(), kata.bytes()), variants.end()) << kata.bytes();
        EXPECT_NE(std::find(variants.begin(), variants.end(), hira.bytes()), variants.end()) << hira.bytes();
    }
}

} // namespace

/*
 * Exercises the byte-level text conversions: detecting a Japanese encoding, converting between
 * Shift-JIS, JIS and EUC, handling line breaks, UTF-8, Base64 and MIME headers. Texts are plain
 * std::string bytes, mostly written with hx, where hex pairs and quoted ASCII are mixed. Detection
 * and conversion are tied together: ConvertKanjiCode first detects the source and leaves the text
 * alone when that gives no definite encoding, while the From variants are told the source. Many
 * rows therefore pin down byte patterns that are valid in two encodings at once, or input that is
 * cut short.
 */
#include "foundation/codes/kanjicode.h"
#include "tests/foundation/codes/codes_testutil.h"

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------- detection

struct DetectCase {
    const char* name;
    std::string text;
    int expected;
};
void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.name; }

class DetectKanji : public ::testing::TestWithParam<DetectCase> {};

// Scanning stops at the first bytes that only one encoding allows; what follows cannot change the
// answer.
TEST_P(DetectKanji, AnswersTheCodeOfTheFirstDecidingBytes)
{
    EXPECT_EQ(DetectKanjiCode(GetParam().text), GetParam().expected);
}

// A4 A2 is a character in EUC but also two half-width kana in Shift-JIS, so it decides nothing. B1
// 'a' is settled because 'a' cannot be an EUC trail, and E0 FE because FE cannot be a Shift-JIS
// trail. In ibm_fc_4b_then_euc_pair the 4B already settles Shift-JIS, and the later BB FA is not
// consulted. In extension_trail_is_no_lead FA F0 is passed over as one pair; read from F0, the
// bytes F0 A1 would wrongly give EUC.
INSTANTIATE_TEST_SUITE_P(Table, DetectKanji,
    ::testing::Values(
        DetectCase { "empty_is_ascii", "", kanji::kcAscii },
        DetectCase { "plain_ascii", "<html>\r\n", kanji::kcAscii },
        DetectCase { "last_byte_never_a_lead", hx("'abc' 82"), kanji::kcAscii },
        DetectCase { "nul_is_binary", hx("'a' 00 'b'"), kanji::kcBinary },
        DetectCase { "control_07_is_binary", hx("'ab' 07 'c'"), kanji::kcBinary },
        DetectCase { "ff_is_binary", hx("'a' FF 'b'"), kanji::kcBinary },
        DetectCase { "nul_past_512_found_by_scan", std::string(600, 'a') + hx("00 'b'"), kanji::kcBinary },
        DetectCase { "tab_is_text", "a\tb\tc", kanji::kcAscii },
        // Long ASCII runs before the deciding bytes, at every offset in a block of eight.
        DetectCase { "ascii_run_then_esc", std::string(603, 'a') + hx("1B '$B' 34 41"), kanji::kcJis },
        DetectCase { "ascii_run_then_control", std::string(605, 'a') + hx("01 'b'"), kanji::kcBinary },
        DetectCase { "ascii_run_then_ff", std::string(601, 'a') + hx("FF 'b'"), kanji::kcBinary },
        DetectCase { "ascii_run_then_euc", std::string(606, 'a') + hx("BB FA"), kanji::kcEuc },
        DetectCase { "ascii_run_then_sjis_last_pair", std::string(607, 'a') + hx("8A BF"), kanji::kcSjis },
        DetectCase { "ascii_run_then_lone_last_byte", std::string(608, 'a') + hx("8A"), kanji::kcAscii },
        DetectCase { "euc_hiragana_undecided", hx("A4 A2 A4 A4 A4 A6"), kanji::kcEucOrSjis },
        DetectCase { "esc_dollar_b_is_jis", hx("'a' 1B '$B' 34 41 1B '(J'"), kanji::kcJis },
        DetectCase { "esc_dollar_at_is_old_jis", hx("1B '$@' 34 41 1B '(J'"), kanji::kcJisOld },
        DetectCase { "esc_after_undecided_is_jis", hx("A4 A2 A4 A4 1B '$B' 24 22"), kanji::kcJis },
        DetectCase { "euc_kanji_decides", hx("B4 C1 BB FA"), kanji::kcEuc },
        DetectCase { "sjis_kanji_decides", hx("8A BF 8E 9A"), kanji::kcSjis },
        DetectCase { "halfwidth_kana_then_ascii_is_sjis", hx("B1 'a'"), kanji::kcSjis },
        DetectCase { "kana_lead_run_decided_by_sjis_byte", hx("B0 E0 81 'x'"), kanji::kcSjis },
        DetectCase { "kana_lead_run_decided_by_fd", hx("B0 E0 FD 'x'"), kanji::kcEuc },
        DetectCase { "kana_lead_run_undecided_until_ascii", hx("B0 E0 A1 'x' 'y'"), kanji::kcEucOrSjis },
        DetectCase { "ss2_kana_undecided", hx("8E B1 8E B2"), kanji::kcEucOrSjis },
        DetectCase { "8e_with_sjis_trail", hx("8E 40"), kanji::kcSjis },
        // A high lead decides EUC only with an EUC trail, and not for the
        // CP932 extension characters (leads FA-FC) in rows EUC leaves undefined.
        DetectCase { "f0_with_euc_trail_is_euc", hx("F0 A1"), kanji::kcEuc },
        DetectCase { "fd_with_euc_trail_is_euc", hx("FD FE"), kanji::kcEuc },
        DetectCase { "fa_with_trail_fd_is_euc", hx("FA FD"), kanji::kcEuc },
        DetectCase { "user_defined_f0_40_is_sjis", hx("F0 40"), kanji::kcSjis },
        DetectCase { "takahashi_fb_fc_then_sjis", hx("FB FC 8B B4"), kanji::kcSjis },
        DetectCase { "saki_fa_b1_alone_undecided", hx("FA B1"), kanji::kcEucOrSjis },
        DetectCase { "ibm_fc_4b_then_euc_pair", hx("FC 4B B4 C1 BB FA"), kanji::kcSjis },
        DetectCase { "extension_trail_is_no_lead", hx("FA F0 A1 A1"), kanji::kcEucOrSjis },
        DetectCase { "fe_with_bad_trail_decides_nothing", hx("FE 20 'a'"), kanji::kcAscii },
        DetectCase { "e0_with_sjis_trail", hx("E0 40"), kanji::kcSjis },
        DetectCase { "e0_with_fe", hx("E0 FE"), kanji::kcEuc }),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ pair converters

// The same text in the three codes: every converter between them is exact.
struct TriCase {
    const char* name;
    std::string sjis;
    std::string jis;
    std::string euc;
};
void PrintTo(const TriCase& c, std::ostream* os) { *os << c.name; }

class PairConverters : public ::testing::TestWithParam<TriCase> {};

// Checks the six direct converters against one another, so a mistake in a single direction cannot
// hide behind a matching mistake in the reverse one.
TEST_P(PairConverters, ConvertEachWayExactly)
{
    const TriCase& c = GetParam();
    EXPECT_BYTES(SjisToJis(c.sjis), c.jis);
    EXPECT_BYTES(SjisToEuc(c.sjis), c.euc);
    EXPECT_BYTES(JisToSjis(c.jis), c.sjis);
    EXPECT_BYTES(EucToSjis(c.euc), c.sjis);
    EXPECT_BYTES(EucToJis(c.euc), c.jis);
    EXPECT_BYTES(JisToEuc(c.jis), c.euc);
    // And through the dispatching converter with the source given.
    EXPECT_BYTES(ConvertKanjiCodeFrom(c.sjis, kanji::kcSjis, kanji::kcJis), c.jis);
    // The old JIS kind is accepted as a source as well; it reads the same escape sequences as the
    // new kind here.
    EXPECT_BYTES(ConvertKanjiCodeFrom(c.jis, kanji::kcJisOld, kanji::kcSjis), c.sjis);
    EXPECT_BYTES(ConvertKanjiCodeFrom(c.euc, kanji::kcEuc, kanji::kcSjis), c.sjis);
}

// EUC is the JIS pair with the high bit set on both bytes: 34 41 becomes B4 C1. From Shift-JIS, 8A
// BF gives (8A - 81) * 2 + 21 = 33 in hex, plus one because the trail is 9F or more, so 34; the
// trail gives BF - 9F + 21 = 41. The last row walks the edges of that rule: trail 7F is skipped,
// so 7E and 80 map to neighbours 5F and 60, and 9E to 9F steps from 2F 7E to 30 21.
INSTANTIATE_TEST_SUITE_P(Table, PairConverters,
    ::testing::Values(
        TriCase { "ascii_only", "abc\r\n", "abc\r\n", "abc\r\n" },
        TriCase { "kanji_between_ascii", hx("'a' 8A BF 8E 9A 'b'"), hx("'a' 1B '$B' 34 41 3B 7A 1B '(J' 'b'"),
            hx("'a' B4 C1 BB FA 'b'") },
        TriCase { "run_closed_before_line_break", hx("93 FA 96 7B 0D 0A"),
            hx("1B '$B' 46 7C 4B 5C 1B '(J' 0D 0A"), hx("C6 FC CB DC 0D 0A") },
        TriCase { "run_closed_at_end", hx("82 A0"), hx("1B '$B' 24 22 1B '(J'"), hx("A4 A2") },
        TriCase { "nec_row13_circled_one", hx("87 40"), hx("1B '$B' 2D 21 1B '(J'"), hx("AD A1") },
        TriCase { "nec_selected_ibm_row", hx("ED 40"), hx("1B '$B' 79 21 1B '(J'"), hx("F9 A1") },
        TriCase { "last_rows_e0_ea", hx("E0 40 EA A4"), hx("1B '$B' 5F 21 74 26 1B '(J'"), hx("DF A1 F4 A6") },
        TriCase { "trail_7e_80_9e_9f_fc", hx("88 7E 88 80 88 9E 88 9F 88 FC"),
            hx("1B '$B' 2F 5F 2F 60 2F 7E 30 21 30 7E 1B '(J'"), hx("AF DF AF E0 AF FE B0 A1 B0 FE") }),
    [](const auto& info) { return std::string(info.param.name); });

// Half-width katakana: full-width in JIS (with voicing folded), 8E-prefixed in EUC.
struct KanaCase {
    const char* name;
    std::string sjis;
    std::string jis;
};
void PrintTo(const KanaCase& c, std::ostream* os) { *os << c.name; }

class KanaToJis : public ::testing::TestWithParam<KanaCase> {};

// Kana are tested one way only, because the full-width result no longer tells that the source was
// half-width.
TEST_P(KanaToJis, BecomesFullWidthWithMarksFolded)
{
    const KanaCase& c = GetParam();
    EXPECT_BYTES(SjisToJis(c.sjis), c.jis);
    // The EUC form of the same kana gives the same JIS.
    EXPECT_BYTES(EucToJis(SjisToEuc(c.sjis)), c.jis);
}

// A voicing mark is merged only when the kana before it has such a form: CA DE becomes the single
// pair 25 50 and CA DF 25 51, but B1 DE stays two characters, 25 22 and 21 2B. A mark with nothing
// before it also becomes a character of its own. As with kanji, the double-byte run is closed
// before a line break.
INSTANTIATE_TEST_SUITE_P(Table, KanaToJis,
    ::testing::Values(
        // ｶﾞｷﾟ: ガ, then キ and a separate ゜ (ﾟ follows no ﾊ-row kana).
        KanaCase { "ga_ki_semivoiced_mark", hx("B6 DE B7 DF"), hx("1B '$B' 25 2C 25 2D 21 2C 1B '(J'") },
        KanaCase { "pa", hx("CA DF"), hx("1B '$B' 25 51 1B '(J'") },
        KanaCase { "ba", hx("CA DE"), hx("1B '$B' 25 50 1B '(J'") },
        KanaCase { "vu", hx("B3 DE"), hx("1B '$B' 25 74 1B '(J'") },
        KanaCase { "do_voiced", hx("C4 DE"), hx("1B '$B' 25 49 1B '(J'") },
        KanaCase { "a_with_voicing_stays_apart", hx("B1 DE"), hx("1B '$B' 25 22 21 2B 1B '(J'") },
        KanaCase { "punctuation_row1", hx("A1 A2 A3 A4 A5 B0"), hx("1B '$B' 21 23 21 56 21 57 21 22 21 26 21 3C 1B '(J'") },
        KanaCase { "wo_small_tsu_n", hx("A6 AF DD"), hx("1B '$B' 25 72 25 43 25 73 1B '(J'") },
        KanaCase { "lone_marks", hx("DE DF"), hx("1B '$B' 21 2B 21 2C 1B '(J'") },
        KanaCase { "kana_then_line_break", hx("B1 0D 0A"), hx("1B '$B' 25 22 1B '(J' 0D 0A") }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PairConvertersLong, AsciiRunsAroundDoubleByteText)
{
    // Runs long enough for the block copy, broken at odd places.
    const std::string ascii(13, 'x');
    // The kana takes one byte here but two in EUC, so the last ASCII run starts at offset 29 in
    // this text and at 30 in the other. A block copy must therefore not assume that source and
    // target are aligned alike.
    const std::string sjis = ascii + hx("8A BF") + ascii + hx("B1") + ascii + "\r\n";
    const std::string euc = ascii + hx("B4 C1") + ascii + hx("8E B1") + ascii + "\r\n";
    EXPECT_BYTES(SjisToEuc(sjis), euc);
    EXPECT_BYTES(EucToSjis(euc), sjis);
}

// Unlike the way to JIS, nothing is folded here: B6 DE becomes 8E B6 8E DE, one prefix for each
// byte, and can be restored exactly.
TEST(KanaEuc, HalfWidthKanaStayHalfWidthBetweenShiftJisAndEuc)
{
    EXPECT_BYTES(SjisToEuc(hx("B6 DE 'a'")), hx("8E B6 8E DE 'a'"));
    EXPECT_BYTES(EucToSjis(hx("8E B6 8E DE 'a'")), hx("B6 DE 'a'"));
}

TEST(KanjiConversion, UndecidedAsciiAndBinaryTextsAreLeftAlone)
{
    const std::string undecided = hx("A4 A2 A4 A4 A4 A6");
    // Undecided text must survive any target, since a conversion based on a guess could not be
    // undone.
    for (int target : { kanji::kcJis, kanji::kcEuc, kanji::kcSjis })
        EXPECT_BYTES(ConvertKanjiCode(undecided, target), undecided);
    // The leading NUL makes the whole text binary, although 8A BF alone would be detected as
    // Shift-JIS.
    const std::string binary = hx("00 8A BF");
    EXPECT_BYTES(ConvertKanjiCode(binary, kanji::kcEuc), binary);
    // Detected JIS converted to Shift-JIS; a target outside 2/4/5 changes nothing.
    EXPECT_BYTES(ConvertKanjiCode(hx("1B '$B' 34 41 1B '(J'"), kanji::kcSjis), hx("8A BF"));
    EXPECT_BYTES(ConvertKanjiCode(hx("8A BF 'x'"), 3), hx("8A BF 'x'"));
}

// A stray lead is copied as it is and must not swallow the byte after it, or a line break would
// vanish and two lines would join. The one thing dropped is an unfinished escape at the end, which
// leaves just "a".
TEST(KanjiConversion, MalformedInputLosesNoFollowingText)
{
    // A lead without its trail before a line break, and at the very end.
    EXPECT_BYTES(SjisToJis(hx("'a' 8A 0D 0A 'b' 8A")), hx("'a' 8A 0D 0A 'b' 8A"));
    EXPECT_BYTES(SjisToEuc(hx("8A 0A 'b'")), hx("8A 0A 'b'"));
    EXPECT_BYTES(EucToSjis(hx("B4 0A 'b' B4")), hx("B4 0A 'b' B4"));
    // JIS whose run was not closed before the line break keeps the break.
    EXPECT_BYTES(JisToSjis(hx("1B '$B' 34 41 0D 0A 34 41")), hx("8A BF 0D 0A 8A BF"));
    // A line break inside an open JIS run is copied as a break, without waiting for a closing
    // escape. The run also stays open across it, so in the check above the second 34 41 is still
    // converted.
    EXPECT_BYTES(JisToEuc(hx("1B '$B' 34 41 0A")), hx("B4 C1 0A"));
    // An escape cut short at the end of the text.
    EXPECT_BYTES(JisToSjis(hx("'a' 1B '$'")), "a");
}

// ----------------------------------------------------------------- line breaks

struct BreakCase {
    const char* name;
    std::string text;
    int kind;
};
void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }

class DetectBreak : public ::testing::TestWithParam<BreakCase> {};

// A CR counts as CRLF only when an LF follows it directly, and later breaks of another kind are
// ignored.
TEST_P(DetectBreak, AnswersTheFirstBreak) { EXPECT_EQ(DetectLineBreak(GetParam().text), GetParam().kind); }

// In cr_at_end there is no byte after the CR to look at, so the answer has to be CR without
// reading further.
INSTANTIATE_TEST_SUITE_P(Table, DetectBreak,
    ::testing::Values(BreakCase { "none", "abc", kanji::lbNone }, BreakCase { "crlf", "a\r\nb\n", kanji::lbCrLf },
        BreakCase { "lf", "a\nb\r\n", kanji::lbLf }, BreakCase { "cr", "a\rb\r\n", kanji::lbCr },
        BreakCase { "cr_at_end", "a\r", kanji::lbCr }),
    [](const auto& info) { return std::string(info.param.name); });

struct ConvertBreakCase {
    const char* name;
    std::string text;
    // Negative values select the detecting ConvertLineBreak; the others go to ConvertLineBreakFrom
    // as the stated source.
    int source; // -1: detect
    int target;
    std::string expected;
};
void PrintTo(const ConvertBreakCase& c, std::ostream* os) { *os << c.name; }

class ConvertBreak : public ::testing::TestWithParam<ConvertBreakCase> {};

TEST_P(ConvertBreak, ConvertsBreaksOfTheSourceKind)
{
    const ConvertBreakCase& c = GetParam();
    const std::string got
        = c.source < 0 ? ConvertLineBreak(c.text, c.target) : ConvertLineBreakFrom(c.text, c.source, c.target);
    EXPECT_BYTES(got, c.expected);
}

// Conversion rewrites just the source kind and does not tidy mixed text. In
// lf_first_makes_cr_cr_lf the detected kind is LF, so the LF inside the existing CRLF grows too
// and leaves CR CR LF. Callers that want uniform breaks need NormalizeLineBreaks, tested further
// down.
INSTANTIATE_TEST_SUITE_P(Table, ConvertBreak,
    ::testing::Values(
        ConvertBreakCase { "crlf_to_lf_halves", "a\r\nb\r\n", kanji::lbCrLf, kanji::lbLf, "a\nb\n" },
        ConvertBreakCase { "crlf_to_cr", "a\r\nb\r\n", kanji::lbCrLf, kanji::lbCr, "a\rb\r" },
        ConvertBreakCase { "lf_to_crlf", "a\nb\n", kanji::lbLf, kanji::lbCrLf, "a\r\nb\r\n" },
        ConvertBreakCase { "source_none_unchanged", "a\nb", kanji::lbNone, kanji::lbCrLf, "a\nb" },
        ConvertBreakCase { "same_kind_unchanged", "a\nb", kanji::lbLf, kanji::lbLf, "a\nb" },
        // Only the first break's kind is converted.
        ConvertBreakCase { "lf_first_makes_cr_cr_lf", "a\nb\r\nc", -1, kanji::lbCrLf, "a\r\nb\r\r\nc" },
        ConvertBreakCase { "cr_first_makes_cr_lf_lf", "a\rb\r\nc", -1, kanji::lbCrLf, "a\r\nb\r\n\nc" },
        // A lone CR in a CRLF text is no CRLF: it stays, and the byte after it too.
        ConvertBreakCase { "lone_cr_in_crlf_text_kept", "a\rb\r\nc\r", kanji::lbCrLf, kanji::lbLf, "a\rb\nc\r" },
        // Shift-JIS trail bytes are never breaks.
        ConvertBreakCase { "sjis_text", hx("8A BF 0D 0A 95 5C 0D 0A"), kanji::lbCrLf, kanji::lbLf,
            hx("8A BF 0A 95 5C 0A") }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineBreaks, LfTextToCrlfAndBackIsTheSame)
{
    // The round trip is exact because the text holds only LF; the blank line checks that two
    // breaks in a row stay two.
    const std::string lf = "one\ntwo\n\nthree";
    EXPECT_EQ(ConvertLineBreakFrom(ConvertLineBreakFrom(lf, kanji::lbLf, kanji::lbCrLf), kanji::lbCrLf, kanji::lbLf), lf);
}

TEST(LineBreaks, NormalisingMakesEveryKindCrlf)
{
    // Breaks are read from left to right with CRLF taken as one. In "d\r\r\n" the first CR is
    // followed by another CR and so is a break of its own, which makes two breaks and not three.
    EXPECT_EQ(NormalizeLineBreaks("a\nb\r\nc\rd\r\r\n"), "a\r\nb\r\nc\r\nd\r\n\r\n");
    EXPECT_EQ(NormalizeLineBreaks("a\nb\r\nc", kanji::lbLf), "a\nb\nc");
    // Long texts take the block path: a lone break anywhere is found.
    std::string longCrlf;
    // Each line is 14 bytes long, so the CR sits at offset 12 and the LF at 13 of a line, and the
    // whole text has 2800 bytes.
    for (int i = 0; i < 200; ++i)
        longCrlf += "line of text\r\n";
    EXPECT_TRUE(HasOnlyCrLfBreaks(longCrlf));
    // Offsets 13 and 2799 remove an LF and leave a lone CR, the second one at the very end.
    // Offsets 63, 64 and 1000 fall on ordinary letters, so the breaks stay whole there.
    for (std::size_t at : { std::size_t(13), std::size_t(63), std::size_t(64), std::size_t(1000), longCrlf.size() - 1 }) {
        std::string broken = longCrlf;
        broken.erase(at, 1); // removes one CR or LF, or some other byte next to one
        const bool stillCrlf = broken.find("\r\n") != std::string::npos && HasOnlyCrLfBreaks(broken);
        // The quick check and the normaliser must agree: a text passes as pure CRLF exactly when
        // normalising does not change it.
        EXPECT_EQ(stillCrlf, NormalizeLineBreaks(broken) == broken) << at;
    }
    std::string loneLf = longCrlf;
    // Offset 197 is the second letter of a line, inside the fourth group of 64 bytes, so the fault
    // is found only if scanning goes on beyond the first groups.
    loneLf[64 * 3 + 5] = '\n';
    EXPECT_FALSE(HasOnlyCrLfBreaks(loneLf));
    // The CR is byte 63 and its LF byte 64, so the pair straddles a 64-byte boundary. Looking at
    // one side alone would report a lone CR; the last check has a real lone CR in the same place.
    std::string crAtBlockEnd = std::string(63, 'x') + "\r\n" + std::string(70, 'y');
    EXPECT_TRUE(HasOnlyCrLfBreaks(crAtBlockEnd));
    EXPECT_FALSE(HasOnlyCrLfBreaks(std::string(63, 'x') + "\r" + std::string(70, 'y')));
}

// ------------------------------------------------------------------ UTF-8

struct Utf8Case {
    const char* name;
    std::string utf8;
    std::string ansi;
};
void PrintTo(const Utf8Case& c, std::ostream* os) { *os << c.name; }

class Utf8ToAnsi : public ::testing::TestWithParam<Utf8Case> {};

// A broken sequence empties the whole result, including valid text before it, so a caller can tell
// broken input from a character that merely has no Shift-JIS form.
TEST_P(Utf8ToAnsi, ConvertsOrGivesEmptyOnACutSequence)
{
    EXPECT_BYTES(ConvertUtf8ToAnsi(GetParam().utf8), GetParam().ansi);
}

// E6 announces three bytes; followed by 'A', or by BC and the end, it is cut and the result is
// empty. The emoji is a complete four-byte sequence and gives one question mark, not one for each
// of its two UTF-16 units.
INSTANTIATE_TEST_SUITE_P(Table, Utf8ToAnsi,
    ::testing::Values(Utf8Case { "kanji", "漢字", hx("8A BF 8E 9A") },
        Utf8Case { "lead_followed_by_ascii_is_empty", hx("'ab' E6 'A' 'cd'"), "" },
        Utf8Case { "ends_inside_sequence_is_empty", hx("'ab' E6 BC"), "" },
        Utf8Case { "four_bytes_default_char", "a😀b", "a?b" },
        Utf8Case { "unmappable_default_char", "a€b", "a?b" },
        Utf8Case { "halfwidth_kana", "ｶﾞ", hx("B6 DE") }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8, AnsiToUtf8UsesOneToThreeBytesPerUnit)
{
    // 'A' takes one byte, the section sign 81 98 takes two (C2 A7), and the kanji and the
    // half-width kana take three each.
    EXPECT_BYTES(ConvertAnsiToUtf8(hx("'A' 8A BF B1 81 98")), hx("'A' E6 BC A2 EF BD B1 C2 A7"));
    EXPECT_BYTES(EncodeUtf8Chars(u"a\u00e9\u6f22"), hx("'a' C3 A9 E6 BC A2"));
    // Starts as true so that the decoder itself has to report the cut sequence; the returned
    // string is then empty.
    bool ok = true;
    EXPECT_EQ(DecodeUtf8Chars(hx("E6 BC"), &ok), QString());
    EXPECT_FALSE(ok);
}

// ---------------------------------------------------------- Base64 and MIME

TEST(Base64, StandardVectorsBothWays)
{
    // The lengths run from 0 to 6 and so cover the three endings: one leftover byte gives "==",
    // two give "=", and none gives no padding.
    const std::pair<const char*, const char*> vectors[] = { { "", "" }, { "f", "Zg==" }, { "fo", "Zm8=" },
        { "foo", "Zm9v" }, { "foob", "Zm9vYg==" }, { "fooba", "Zm9vYmE=" }, { "foobar", "Zm9vYmFy" } };
    for (const auto& [plain, coded] : vectors) {
        EXPECT_EQ(EncodeBase64(plain), coded);
        EXPECT_EQ(DecodeBase64(coded), plain);
    }
    // Line breaks inside the coded text are skipped, as folded input needs.
    EXPECT_EQ(DecodeBase64("Zm9v\r\nYmFy"), "foobar");
    // Contains a NUL and bytes above 7F, so the code has to go by the string's length and must not
    // stop at a zero byte.
    EXPECT_BYTES(DecodeBase64(EncodeBase64(hx("00 FF 80 7F"))), hx("00 FF 80 7F"));
}

// Only the double-byte run is wrapped; the ASCII on both sides stays readable. The text is
// converted to JIS before the Base64 step, so the encoded word carries its own escapes.
TEST(MimeHeader, DoubleByteRunsBecomeEncodedWords)
{
    const std::string sjis = hx("'Re: ' 8A BF 8E 9A ' ok'");
    const std::string encoded = EncodeMimeHeader(sjis);
    EXPECT_EQ(encoded, "Re: =?ISO-2022-JP?B?GyRCNEE7ehsoSg==?= ok");
    // Decoding gives JIS text (closed by ESC ( J), which the caller converts.
    const std::string decoded = DecodeMimeHeader("Re: =?iso-2022-jp?b?GyRCNEE7ehsoSg==?= ok");
    // The payload already ends with ESC ( J and the decoder adds another, so the sequence appears
    // twice. JisToSjis swallows the redundant one, as the next check shows. The charset and the
    // letter B are in lower case in this input and must still be recognised.
    EXPECT_BYTES(decoded, hx("'Re: ' 1B '$B' 34 41 3B 7A 1B '(J' 1B '(J' ' ok'"));
    EXPECT_BYTES(JisToSjis(decoded), sjis);
    // An encoded word without its end is left as it is.
    EXPECT_EQ(DecodeMimeHeader("a =?ISO-2022-JP?B?GyRC"), "a =?ISO-2022-JP?B?GyRC");
}

} // namespace

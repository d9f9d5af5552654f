/*
 * Checks conversion between CP932 and Unicode, the latter as QString, UTF-8 or UTF-16LE. Single
 * tests cover plain text, extension characters and round trips, and two tables cover damaged
 * input, one for each direction. Conversion does not stop at something it cannot convert: encoding
 * writes "?", decoding writes U+FFFD, and the loss is added to a count. The Counted forms also
 * report where the first loss landed.
 */
#include "platform/text/cp932codec.h"

#include <gtest/gtest.h>

namespace {

// Builds a string from numeric values, so that zero bytes are kept and a hex value cannot run into
// the letter after it, as can happen in a string literal.
std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list)
        s.push_back(static_cast<char>(b));
    return s;
}

TEST(Cp932Codec, DecodesAndEncodesJapanese)
{
    const std::string kanji = bytes({ 0x8A, 0xBF, 0x8E, 0x9A }); // 漢字
    EXPECT_EQ(cp932::toUnicode(kanji), QStringLiteral("漢字"));
    EXPECT_EQ(cp932::fromUnicode(u"漢字").bytes(), kanji);
    EXPECT_EQ(cp932::toUtf8(kanji), std::string("漢字"));
    EXPECT_EQ(cp932::fromUtf8("漢字").bytes(), kanji);
    // Half-width kana are single bytes.
    EXPECT_EQ(cp932::fromUnicode(u"ｱ").bytes(), bytes({ 0xB1 }));
}

TEST(Cp932Codec, ExtensionCharactersEncodeTheWindowsWay)
{
    // ① (NEC row 13) and ∵ (both NEC and JIS): the JIS form wins on the way back.
    EXPECT_EQ(cp932::toUnicode(bytes({ 0x87, 0x40 })), QStringLiteral("①"));
    EXPECT_EQ(cp932::fromUnicode(u"①").bytes(), bytes({ 0x87, 0x40 }));
    EXPECT_EQ(cp932::fromUnicode(u"∵").bytes(), bytes({ 0x81, 0xE6 }));
    // IBM extension 0xFA40 (ⅰ) survives a round trip through Unicode.
    const std::string ibm = bytes({ 0xFA, 0x40 });
    EXPECT_EQ(cp932::fromUnicode(cp932::toUnicode(ibm)).bytes(), ibm);
}

struct LossCase {
    const char* name;
    std::string utf8;
    std::string expected;
    int lost;
};

// Makes a failed case print its name; without this, GoogleTest would dump the raw bytes of the
// struct.
void PrintTo(const LossCase& c, std::ostream* os) { *os << c.name; }

class Cp932Loss : public ::testing::TestWithParam<LossCase> {};

TEST_P(Cp932Loss, CountsWhatItCouldNotConvertAndGoesOn)
{
    const LossCase& c = GetParam();
    int lost = 0;
    EXPECT_EQ(cp932::fromUtf8(c.utf8, &lost).bytes(), c.expected);
    EXPECT_EQ(lost, c.lost);
}

// A valid character without a CP932 form costs one "?", however many UTF-8 bytes it has, while
// malformed input costs one per byte. So the euro gives one loss, but the cut sequence E6 BC gives
// two. A broken lead leaves the next character alone: E3 before A gives "?A".
INSTANTIATE_TEST_SUITE_P(Table, Cp932Loss,
    ::testing::Values(
        LossCase { "euro", "a€b", "a?b", 1 },
        LossCase { "emoji", "x😀y", "x?y", 1 },
        LossCase { "lone_continuation", bytes({ 'a', 0x80, 'b' }), "a?b", 1 },
        LossCase { "lead_then_ascii", bytes({ 0xE3, 'A' }), "?A", 1 },
        LossCase { "truncated_at_end", bytes({ 'z', 0xE6, 0xBC }), "z??", 2 },
        LossCase { "overlong", bytes({ 0xC0, 0xAF }), "??", 2 },
        LossCase { "clean", "abc", "abc", 0 },
        LossCase { "kanji_in_last_three_bytes", "a漢", bytes({ 'a', 0x8A, 0xBF }), 0 },
        LossCase { "kanji_between_ascii_runs", "abcdefghi漢字jklmnopqr",
            "abcdefghi" + bytes({ 0x8A, 0xBF, 0x8E, 0x9A }) + "jklmnopqr", 0 },
        LossCase { "surrogate_in_three_bytes", bytes({ 0xED, 0xA0, 0x80, 'x' }), "???x", 3 },
        LossCase { "overlong_three_bytes", bytes({ 0xE0, 0x80, 0xAF, 'x' }), "???x", 3 },
        LossCase { "unmappable_three_bytes", "€€x", "??x", 2 },
        LossCase { "halfwidth_kana_one_byte", "ｱｲx", bytes({ 0xB1, 0xB2, 'x' }), 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp932Codec, CountedFormsTellWhereTheFirstLossWent)
{
    cp932::Loss loss;
    EXPECT_EQ(cp932::fromUtf8Counted("ab漢€c€", loss).bytes(), "ab" + bytes({ 0x8A, 0xBF }) + "?c?");
    EXPECT_EQ(loss.count, 2);
    // The offset counts output bytes: a, b and the two bytes of 漢 come first, so the first "?" is
    // at 4. In the UTF-8 input the euro starts at 5.
    EXPECT_EQ(loss.firstOffset, 4u);
    cp932::Loss none;
    cp932::fromUtf16leCounted(bytes({ 'A', 0 }), none);
    EXPECT_EQ(none.count, 0);
    // With nothing lost there is no position, and npos says so; 0 would be a real offset.
    EXPECT_EQ(none.firstOffset, std::string::npos);
    cp932::Loss odd;
    // AC 20 is U+20AC, the euro, and becomes "?". The single byte left over is counted but writes
    // nothing, so two losses give one "?".
    EXPECT_EQ(cp932::fromUtf16leCounted(bytes({ 'A', 0, 0xAC, 0x20, 'x' }), odd).bytes(), "A?");
    EXPECT_EQ(odd.count, 2); // the euro and the odd last byte
    EXPECT_EQ(odd.firstOffset, 1u);
}

struct DecodeCase {
    const char* name;
    std::string sjis;
    QString expected; // U+FFFD written as "\uFFFD"
    int lost;
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

class Cp932Decode : public ::testing::TestWithParam<DecodeCase> {};

// A malformed or unassigned sequence becomes one replacement character and is
// counted; it never takes a following character with it, and a lead with a
// trail byte is one character, as the editor steps over it.
TEST_P(Cp932Decode, ReplacesWhatIsNoCharacterAndGoesOn)
{
    const DecodeCase& c = GetParam();
    int lost = 0;
    EXPECT_EQ(cp932::toUnicode(c.sjis, &lost), c.expected);
    EXPECT_EQ(lost, c.lost);
    // A separate counter shows that toUtf8 counts the same losses as toUnicode, and the text must
    // agree as well.
    int lost8 = 0;
    EXPECT_EQ(QString::fromStdString(cp932::toUtf8(c.sjis, &lost8)), c.expected);
    EXPECT_EQ(lost8, c.lost);
}

// What matters is whether the second byte can be a trail. 0A cannot, so the line break survives;
// 40 can, so 85 40 is replaced as one unit. In EB 81 40 the pair EB 81 is used up first, which
// leaves 40 as "@" instead of letting 81 40 form a character.
INSTANTIATE_TEST_SUITE_P(Table, Cp932Decode,
    ::testing::Values(
        DecodeCase { "kanji_and_kana", bytes({ 0x8A, 0xBF, 0xB1, 'a' }), QStringLiteral("漢ｱa"), 0 },
        DecodeCase { "lead_at_the_end", bytes({ 'a', 0x81 }), QStringLiteral("a\uFFFD"), 1 },
        DecodeCase { "lead_before_a_line_break", bytes({ 0x81, 0x0A, 'b' }), QStringLiteral("\uFFFD\nb"), 1 },
        DecodeCase { "unassigned_pair_with_kana_trail", bytes({ 0x81, 0xAD, 'x' }), QStringLiteral("\uFFFDx"), 1 },
        DecodeCase { "unassigned_pair_with_ascii_trail", bytes({ 0x85, 0x40, 'x' }), QStringLiteral("\uFFFDx"), 1 },
        DecodeCase { "unassigned_pair_with_lead_trail", bytes({ 0xEB, 0x81, 0x40 }), QStringLiteral("\uFFFD@"), 1 },
        DecodeCase { "single_bytes_without_character", bytes({ 0x80, 0xA0, 0xFD }), QStringLiteral("\uFFFD\uFFFD\uFFFD"), 3 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp932Codec, Utf16RoundTrip)
{
    // The trail byte 5C has the value of an ASCII backslash and must not be read as one. The
    // character is U+8868, hence 68 88 in little-endian order.
    const std::string kanji = bytes({ 0x95, 0x5C, 'A' }); // 表A
    int lost = 0;
    const std::string u16 = cp932::toUtf16le(kanji, &lost);
    EXPECT_EQ(u16, bytes({ 0x68, 0x88, 'A', 0 }));
    EXPECT_EQ(cp932::fromUtf16le(u16, &lost).bytes(), kanji);
    EXPECT_EQ(lost, 0);
    cp932::fromUtf16le(u16 + "x", &lost);
    EXPECT_EQ(lost, 1); // the odd last byte
}

} // namespace

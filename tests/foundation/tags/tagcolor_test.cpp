/*
 * Checks colour text against packed TColor values in both directions, and the rounding of channels
 * to web-safe steps. The table sends the same text through the SjisString and the QString form of
 * TextToColor, so both must agree. The later tests cover writing, and feed the written names back
 * to the reader, which ties the two directions together.
 */
#include "foundation/tags/tagcolor.h"
#include "tests/foundation/tags/tagtestutil.h"

#include <gtest/gtest.h>

namespace {

struct TextColorCase {
    const char* name;
    const char* text;
    TColor color;
};

void PrintTo(const TextColorCase& c, std::ostream* os) { *os << c.name; }

class TextToColorTable : public ::testing::TestWithParam<TextColorCase> {};

TEST_P(TextToColorTable, ReadsTheColour)
{
    const TextColorCase& c = GetParam();
    EXPECT_EQ(TextToColor(S(c.text)), c.color);
    EXPECT_EQ(TextToColor(QString::fromUtf8(c.text)), c.color);
}

// A short hex form is filled with zeros on the right, not doubled: "#F00" becomes F00000. A bad
// digit counts as 0 in its place, so "#RED" reads as 0ED000, that is 0E, D0, 00. Text that is
// neither gives 0, the same value as black.
INSTANTIATE_TEST_SUITE_P(Table, TextToColorTable,
    ::testing::Values(
        TextColorCase { "name_lower_case", "red", RGBToTColor(0xFF, 0, 0) },
        TextColorCase { "name_mixed_case", "Fuchsia", RGBToTColor(0xFF, 0, 0xFF) },
        TextColorCase { "hex_lower_case", "#ff0000", RGBToTColor(0xFF, 0, 0) },
        TextColorCase { "hex_channels_in_order", "#123456", RGBToTColor(0x12, 0x34, 0x56) },
        TextColorCase { "short_form_padded", "#F00", RGBToTColor(0xF0, 0, 0) },
        TextColorCase { "not_a_colour", "xyz", 0 },
        TextColorCase { "bad_digit_counts_zero", "#1G3456", RGBToTColor(0x10, 0x34, 0x56) },
        TextColorCase { "hash_before_a_name_is_not_a_name", "#RED", RGBToTColor(0x0E, 0xD0, 0) },
        TextColorCase { "empty", "", 0 }));

TEST(TagColor, ColorToTextByHexOrName)
{
    TTagTextSettings s;
    EXPECT_EQ(ColorToText(s, RGBToTColor(0x12, 0xAB, 0xEF)), SjisString("#12ABEF"));
    EXPECT_EQ(ColorToText(s, RGBToTColor(0xFF, 0, 0)), SjisString("#FF0000"));
    s.ColorName = true;
    EXPECT_EQ(ColorToText(s, RGBToTColor(0xFF, 0, 0)), SjisString("RED"));
    EXPECT_EQ(ColorToText(s, RGBToTColor(0, 0x80, 0x80)), SjisString("TEAL"));
    EXPECT_EQ(ColorToText(s, RGBToTColor(0x12, 0xAB, 0xEF)), SjisString("#12ABEF"));
    // Every name reads back as its colour.
    for (const TNamedColor& n : NamedColors)
        EXPECT_EQ(TextToColor(ColorToText(s, n.Color)), n.Color) << n.Name;
}

TEST(TagColor, SnapUsesItsOwnThresholds)
{
    // Each pair straddles a switch point. The upper ones lie below the midpoint: 122 already goes
    // to 153 although 102 is nearer, so plain rounding to the nearest multiple of 51 would fail
    // here.
    const int in[] = { 0, 25, 26, 76, 77, 121, 122, 172, 173, 223, 224, 255 };
    const int out[] = { 0, 0, 51, 51, 102, 102, 153, 153, 204, 204, 255, 255 };
    for (std::size_t i = 0; i < std::size(in); ++i)
        EXPECT_EQ(SnapWebSafeChannel(in[i]), out[i]) << in[i];
    EXPECT_EQ(SnapWebSafeColor(RGBToTColor(25, 130, 230)), RGBToTColor(0, 153, 255));
}

} // namespace

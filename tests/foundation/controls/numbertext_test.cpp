/*
 * Checks the two directions between text and numbers from tables of cases: ReadLenient gets a
 * double out of loosely typed text, and FormatFloat turns a double into text by a format picture.
 * Each table row becomes a test of its own, named after the row's name field. The tests share no
 * state, so rows can be added or reordered freely.
 */
#include "foundation/controls/numbertext.h"

#include "tests/foundation/controls/casename.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using numtext::ReadResult;

namespace {

// The text is UTF-16 so that a row can hold characters outside Latin-1, such as full-width digits.
// Rows that expect no number carry 0 in the last field, which is then not compared.
struct LenientCase {
    const char* name;
    const char16_t* text;
    ReadResult result;
    double number; // when result is Number
};

// GoogleTest finds this overload through the argument's type and uses it in failure messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const LenientCase& c, std::ostream* os) { *os << c.name; }

class LenientReading : public ::testing::TestWithParam<LenientCase> {};

TEST_P(LenientReading, ReadsWhatWasMeant)
{
    const LenientCase& c = GetParam();
    // A start value that no row expects, so a write to it shows up when the reading yields no
    // number or overflows.
    double v = -12345;
    const ReadResult r = numtext::ReadLenient(QString::fromUtf16(c.text), &v);
    ASSERT_EQ(r, c.result);
    if (c.result == ReadResult::Number)
        EXPECT_DOUBLE_EQ(v, c.number);
    else
        EXPECT_EQ(v, -12345) << "the value must stay untouched";
}

INSTANTIATE_TEST_SUITE_P(Table, LenientReading, ::testing::Values(
    LenientCase{"leading_zeros_007", u"007", ReadResult::Number, 7},
    LenientCase{"point_first_.5", u".5", ReadResult::Number, 0.5},
    LenientCase{"minus_point_-.5", u"-.5", ReadResult::Number, -0.5},
    LenientCase{"comma_1,000", u"1,000", ReadResult::Number, 1000},
    LenientCase{"inner_minus_5-3", u"5-3", ReadResult::Number, 53},
    LenientCase{"exponent_1e-5", u"1e-5", ReadResult::Number, 0.00001},
    LenientCase{"trailing_point_and_e_1.e", u"1.e", ReadResult::Number, 1},
    LenientCase{"letters_abc", u"abc", ReadResult::NoNumber, 0},
    LenientCase{"empty", u"", ReadResult::NoNumber, 0},
    LenientCase{"zero_after_point_.05", u".05", ReadResult::Number, 0.05},
    LenientCase{"zero_alone", u"0", ReadResult::Number, 0},
    LenientCase{"minus_zero", u"-0", ReadResult::Number, 0},
    LenientCase{"zeros_mantissa_with_exponent_0e5", u"0e5", ReadResult::Number, 0},
    LenientCase{"zero_point_five_0.5", u"0.5", ReadResult::Number, 0.5},
    LenientCase{"hundred_keeps_inner_zeros", u"100", ReadResult::Number, 100},
    LenientCase{"exponent_leading_zero_1e05", u"1e05", ReadResult::Number, 100000},
    LenientCase{"digits_then_letters_12abc", u"12abc", ReadResult::Number, 12},
    LenientCase{"blanks_around", u"  42 ", ReadResult::Number, 42},
    LenientCase{"plus_is_skipped", u"+5", ReadResult::Number, 5},
    LenientCase{"double_minus", u"--5", ReadResult::Number, -5},
    LenientCase{"second_point_skipped", u"1.2.3", ReadResult::Number, 1.23},
    LenientCase{"full_width_digits_skipped", u"\uFF11\uFF12", ReadResult::NoNumber, 0},
    LenientCase{"e_before_digit_skipped", u"e5", ReadResult::Number, 5},
    LenientCase{"tiny_reads_as_zero", u"1e-999", ReadResult::Number, 0},
    LenientCase{"huge_cannot_be_held", u"1e999", ReadResult::Overflow, 0}), casename::ByName());

struct FormatCase {
    const char* name;
    const char* format;
    double value;
    const char* shown;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FloatFormatting : public ::testing::TestWithParam<FormatCase> {};

// The result is turned into a std::string so that the comparison with the row's char pointer goes
// by content and a failure prints readable text.
TEST_P(FloatFormatting, ShowsThePicture)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(numtext::FormatFloat(QString::fromLatin1(c.format), c.value).toStdString(), c.shown);
}

// Halves round away from zero, so 2.5 shows 3 and -2.5 shows -3, and a result of zero loses its
// sign, as -0.4 does. Places marked # drop trailing zeros: 0.1 + 0.2 is slightly above 0.3 and
// shows 0.3. The section is chosen by the rounded value, which is why 0.2 without decimals takes
// the third one and shows none.
INSTANTIATE_TEST_SUITE_P(Table, FloatFormatting, ::testing::Values(
    FormatCase{"whole_rounds_half_up", "0", 2.5, "3"},
    FormatCase{"whole_rounds_half_away_negative", "0", -2.5, "-3"},
    FormatCase{"whole_rounds_down", "0", 1.49, "1"},
    FormatCase{"no_negative_zero", "0", -0.4, "0"},
    FormatCase{"six_decimals_trimmed", "0.######", 1.5, "1.5"},
    FormatCase{"six_decimals_whole", "0.######", 2, "2"},
    FormatCase{"six_decimals_float_noise", "0.######", 0.1 + 0.2, "0.3"},
    FormatCase{"six_decimals_rounding", "0.######", 0.12345678, "0.123457"},
    FormatCase{"six_decimals_too_small", "0.######", 1e-7, "0"},
    FormatCase{"required_decimals", "0.00", 1.5, "1.50"},
    FormatCase{"required_int_digits", "000", 7, "007"},
    FormatCase{"thousands", "#,##0", 1234567, "1,234,567"},
    FormatCase{"large_whole", "0", 1e20, "100000000000000000000"},
    FormatCase{"carry_into_new_digit", "0.0", 9.96, "10.0"},
    FormatCase{"negative_section", "0;(0)", -5, "(5)"},
    FormatCase{"zero_section", "0;-0;\"none\"", 0.2, "none"},
    FormatCase{"literal_suffix", "0\"px\"", 12, "12px"}), casename::ByName());

} // namespace

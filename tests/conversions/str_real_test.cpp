#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "conversions/real_text.h"
#include "tests/support/extended_literal.h"

namespace conversions {
using namespace extended;
namespace {

// What the text shows is what the test name should show too.
std::string Printable(const std::string& text) {
  std::string out;
  for (char c : text) out += (c == ' ') ? '_' : c;
  return out;
}

struct FixedCase {
  const char* name;
  long double value;
  const char* text;
};

std::ostream& operator<<(std::ostream& os, const FixedCase& c) { return os << c.name; }

// The dialogue's call: width 6, 3 decimals, the double's parameters. Values are doubles, as the
// dialogue's variables are.
// Where the texts come from: each value's exact expansion (from its bits), rounded half up at the
// last shown digit, laid out by hand. The rounding runs on the value nudged up by the correction
// (2.2204460493E-16 times the part being rounded: the whole value below 1, the part after the
// point above it), which decides the rows beside a tie:
//   0.0065 is 0.00649999999999999970..., 3.0E-19 short of the tie; the nudge, 1.4E-18, lifts it over;
//   1.0005 is 1.00049999999999994493..., 5.5E-17 short; the nudge of its part after the point,
//     1.1E-19, does not;
//   9.9995 is 9.99949999999999938893..., likewise; 2.0005 is 2.00050000000000016697..., above the tie.
// 9.999999999999996e40 is 99999999999999961934...: its 16th digit 6 rounds the 15 nines up, and the
// carry runs out of the leading digit, which the text then shows as a 1 ahead of 15 zeros (16 digits).
class DialogueFormat : public ::testing::TestWithParam<FixedCase> {};

TEST_P(DialogueFormat, PrintsExactText) {
  const FixedCase& c = GetParam();
  EXPECT_EQ(str_real(6, 3, test_support::AsExtended(c.value), treal_type::double_).view(), c.text);
}

const std::string kOneE35 = "1" + std::string(35, '0') + ".000";

INSTANTIATE_TEST_SUITE_P(
    Table, DialogueFormat,
    ::testing::Values(
        FixedCase{"Pi", 3.141592653589793, " 3.142"},
        FixedCase{"AreaOfFive", 78.53981633974483, "78.540"},
        FixedCase{"PerimeterOfFive", 31.41592653589793, "31.416"},
        FixedCase{"Zero", 0.0, " 0.000"},
        FixedCase{"NegativeZero", -0.0, "-0.000"},
        FixedCase{"TenThousandth", 0.0001, " 0.000"},
        FixedCase{"MinusTenThousandth", -0.0001, "-0.000"},
        FixedCase{"HalfThousandthRoundsUp", 0.0005, " 0.001"},
        FixedCase{"HairBelowTieRoundsUp", 0.0065, " 0.007"},
        FixedCase{"HairBelowTieAfterOneRoundsDown", 1.0005, " 1.000"},
        FixedCase{"TieAfterTwo", 2.0005, " 2.001"},
        FixedCase{"HairBelowTieUnderTen", 9.9995, " 9.999"},
        FixedCase{"CarryIntoTens", 9.99951, "10.000"},
        FixedCase{"CarryIntoUnits", 0.9999, " 1.000"},
        FixedCase{"NegativePi", -3.14159, "-3.142"},
        FixedCase{"WiderThanField", 123456.789, "123456.789"},
        FixedCase{"FifteenDigitsThenZeros", 1234567890123.4567, "1234567890123.460"},
        FixedCase{"IntegerDigitsBeyondBudget", 123456789012345678.0, "123456789012346000.000"},
        FixedCase{"OneE20", 1e20, "100000000000000000000.000"},
        FixedCase{"OneE35", 1e35, kOneE35.c_str()},
        FixedCase{"OneE36", 1e36, " 1.00000000000000E+036"},
        FixedCase{"OneE300", 1e300, " 1.00000000000000E+300"},
        FixedCase{"CarryToNextPower", 9.999999999999996e40, " 1.000000000000000E+041"},
        FixedCase{"PlusInfinity", std::numeric_limits<double>::infinity(), "  +Inf"},
        FixedCase{"MinusInfinity", -std::numeric_limits<double>::infinity(), "  -Inf"},
        FixedCase{"NaN", std::numeric_limits<double>::quiet_NaN(), "   Nan"},
        FixedCase{"NegativeNaN", -std::numeric_limits<double>::quiet_NaN(), "   Nan"}),
    [](const ::testing::TestParamInfo<FixedCase>& info) { return std::string(info.param.name); });

// The dialogue's area and perimeter for a few radii, computed as the dialogue does: extended
// products with the x87's own pi, then rounded to double on the store. The texts: pi r^2 and 2 pi r
// worked out by hand (78.5398..., 31.4159..., 3.14159..., 6.28318..., 28.2743..., 18.8495...,
// 3.14159265358979323...E+40, 6.28318530717958647...E+20), none near a tie; a long run of the
// program checks twenty thousand more radii against the exact model.
struct RadiusCase {
  const char* name;
  double radius;
  const char* area;
  const char* perimeter;
};

std::ostream& operator<<(std::ostream& os, const RadiusCase& c) { return os << c.name; }

class DialogueRadius : public ::testing::TestWithParam<RadiusCase> {};

TEST_P(DialogueRadius, AreaAndPerimeter) {
  const RadiusCase& c = GetParam();
  // The dialogue's arithmetic: extended products, each result stored as a double.
  const Extended pi = kPi;
  const Extended r = test_support::AsExtended(c.radius);
  volatile double area = 0;
  volatile double perimeter = 0;
  Store(area, r * r * pi);
  Store(perimeter, real_whole<Extended>(2) * r * pi);
  EXPECT_EQ(str_real(6, 3, Load(area), treal_type::double_).view(), c.area);
  EXPECT_EQ(str_real(6, 3, Load(perimeter), treal_type::double_).view(), c.perimeter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DialogueRadius,
    ::testing::Values(RadiusCase{"Five", 5.0, "78.540", "31.416"},
                      RadiusCase{"One", 1.0, " 3.142", " 6.283"},
                      RadiusCase{"MinusThree", -3.0, "28.274", "-18.850"},
                      RadiusCase{"Zero", 0.0, " 0.000", " 0.000"},
                      RadiusCase{"MinusZero", -0.0, " 0.000", "-0.000"},
                      RadiusCase{"OneE20", 1e20, " 3.14159265358979E+040",
                                 "628318530717959000000.000"}),
    [](const ::testing::TestParamInfo<RadiusCase>& info) { return std::string(info.param.name); });

// Every other kind of call: other widths and decimals, the scientific layout, other type codes.
// The texts: the value's exact expansion rounded half up at the last shown digit and laid out by
// hand (the digit budget of the row, the exponent width, the field width), except where a comment
// derives the digits from the steps themselves.
struct CallCase {
  std::int32_t len;
  std::int32_t f;
  long double value;
  treal_type type;
  const char* text;
};

std::ostream& operator<<(std::ostream& os, const CallCase& c) {
  return os << "str_real(" << c.len << ", " << c.f << ", " << static_cast<double>(c.value)
            << ", type " << static_cast<int>(c.type) << ") -> \"" << Printable(c.text) << '"';
}

class OtherCalls : public ::testing::TestWithParam<CallCase> {};

TEST_P(OtherCalls, PrintsExactText) {
  const CallCase& c = GetParam();
  EXPECT_EQ(str_real(c.len, c.f, test_support::AsExtended(c.value), c.type).view(), c.text);
}

constexpr long double kDoublePi = 3.141592653589793;

INSTANTIATE_TEST_SUITE_P(
    DecimalsAboveBudget, OtherCalls,
    ::testing::Values(CallCase{0, 20, kDoublePi, treal_type::double_, "3.141592653589790"},
                      CallCase{0, 16, kDoublePi, treal_type::double_, "3.141592653589790"},
                      CallCase{0, 15, kDoublePi, treal_type::double_, "3.141592653589790"},
                      CallCase{0, 14, kDoublePi, treal_type::double_, "3.14159265358979"}));

INSTANTIATE_TEST_SUITE_P(
    NoDecimals, OtherCalls,
    ::testing::Values(CallCase{0, 0, kDoublePi, treal_type::double_, "3"},
                      CallCase{0, 0, 2.5, treal_type::double_, "3"},
                      CallCase{0, 0, 3.5, treal_type::double_, "4"},
                      CallCase{0, 0, -2.5, treal_type::double_, "-3"},
                      CallCase{0, 0, 0.4, treal_type::double_, "0"},
                      CallCase{0, 0, 0.5, treal_type::double_, "1"},
                      CallCase{4, 0, 99.5, treal_type::double_, " 100"}));

INSTANTIATE_TEST_SUITE_P(
    ScientificDefaultWidth, OtherCalls,
    ::testing::Values(
        CallCase{kDefaultWidth, -1, 3.14159, treal_type::double_, " 3.14159000000000E+000"},
        CallCase{kDefaultWidth, -32767, 3.14159, treal_type::double_, " 3.14159000000000E+000"},
        CallCase{kDefaultWidth, -1, 0.0, treal_type::double_, " 0.00000000000000E+000"},
        CallCase{kDefaultWidth, -32767, 0.0, treal_type::double_, " 0.00000000000000E+000"},
        CallCase{kDefaultWidth, -1, -0.0, treal_type::double_, "-0.00000000000000E+000"},
        CallCase{kDefaultWidth, -32767, -0.0, treal_type::double_, "-0.00000000000000E+000"},
        CallCase{kDefaultWidth, -1, 1e-5, treal_type::double_, " 1.00000000000000E-005"},
        CallCase{kDefaultWidth, -32767, 1e-5, treal_type::double_, " 1.00000000000000E-005"},
        CallCase{kDefaultWidth, -1, -1e40, treal_type::double_, "-1.00000000000000E+040"},
        CallCase{kDefaultWidth, -32767, -1e40, treal_type::double_, "-1.00000000000000E+040"},
        CallCase{kDefaultWidth, -1, 1e300, treal_type::double_, " 1.00000000000000E+300"},
        CallCase{kDefaultWidth, -1, 1e-300, treal_type::double_, " 1.00000000000000E-300"}));

INSTANTIATE_TEST_SUITE_P(
    ScientificGivenWidth, OtherCalls,
    ::testing::Values(CallCase{12, -1, 123.456, treal_type::double_, " 1.2346E+002"},
                      CallCase{5, -1, 123.456, treal_type::double_, " 1.2E+002"},
                      CallCase{0, -1, 123.456, treal_type::double_, " 1.2E+002"},
                      CallCase{9, -1, 123.456, treal_type::double_, " 1.2E+002"},
                      CallCase{10, -1, -123.456, treal_type::double_, "-1.23E+002"},
                      CallCase{30, -1, 123.456, treal_type::double_,
                               "         1.23456000000000E+002"}));

// One call per type code in the scientific layout with the default width: the digit budget, the
// exponent width and (by the total length) the default width of each parameter row.
INSTANTIATE_TEST_SUITE_P(
    TypeRows, OtherCalls,
    ::testing::Values(
        CallCase{kDefaultWidth, -1, 3.14159L, treal_type::single, " 3.141590000E+00"},
        CallCase{kDefaultWidth, -1, 3.14159L, treal_type::double_, " 3.14159000000000E+000"},
        CallCase{kDefaultWidth, -1, 3.14159L, treal_type::extended, " 3.1415900000000000E+0000"},
        CallCase{kDefaultWidth, -1, 3.14159L, treal_type::other3, " 3.14159000000000E+0000"},
        // 23 digits go below the format's precision, so the steps themselves set the digits. The
        // part after the point, 0.5, is nudged by 0.5 * 1.0842021725E-19, a hair above one unit of
        // its last place (2^-64): 0.5 + 2^-64. Times ten, 5 + 10 * 2^-64 rounds to 5 + 2^-61 (the
        // last place there is 2^-61); every later product is exact, and the half added first
        // (0.5E-22) is below the last place of 0.5 and vanishes. The digits are those of
        // 1.5 + 2^-61 / 10 = 1.50000000000000000004336808..., cut after 23.
        CallCase{kDefaultWidth, -1, 1.5L, treal_type::other4, " 1.5000000000000000000433E+0"},
        CallCase{kDefaultWidth, -1, 3.14159L, treal_type::other5, " 3.1415900000000000E+0000"},
        CallCase{kDefaultWidth, 2, 1e36L, treal_type::extended, " 1.0000000000000000E+0036"}));

// The single's row takes no correction: without it a value a hair below a tie rounds down.
INSTANTIATE_TEST_SUITE_P(
    CorrectionByType, OtherCalls,
    ::testing::Values(CallCase{0, 3, 1.0005, treal_type::single, "1.000"},
                      CallCase{0, 3, 0.0065, treal_type::double_, "0.007"},
                      CallCase{0, 3, 0.0065, treal_type::single, "0.006"}));

INSTANTIATE_TEST_SUITE_P(
    ExtremeValues, OtherCalls,
    ::testing::Values(
        CallCase{kDefaultWidth, -1, test_support::kExtendedMax, treal_type::double_,
                 " 1.18973149535723E+4932"},
        // 3.6451995318824746e-4951: the correction (8e-16 here) lifts the dropped 0.46 units of the
        // last digit over the half.
        CallCase{kDefaultWidth, -1, test_support::kExtendedDenormMin,
                 treal_type::double_, " 3.64519953188248E-4951"},
        CallCase{0, 3, test_support::kExtendedDenormMin, treal_type::extended,
                 "0.000"},
        CallCase{0, 3, -test_support::kExtendedDenormMin, treal_type::extended,
                 "-0.000"},
        CallCase{0, 2, std::numeric_limits<long double>::infinity(), treal_type::extended, "+Inf"},
        CallCase{8, -1, -std::numeric_limits<long double>::infinity(), treal_type::double_,
                 "    -Inf"}));

// Values within the correction margin below a power of ten count that power's digits. Exact
// expansions: 0.99999999999999988897..., 99.9999999999999857891..., 0.0999999999999999916733...
// (each rounds up at the shown digit), 0.00012344999999999999203... (rounds down at the 5th
// decimal; at the 15th it shows all its digits).
INSTANTIATE_TEST_SUITE_P(
    NearPowersOfTen, OtherCalls,
    ::testing::Values(CallCase{0, 2, 0.99999999999999989, treal_type::double_, "1.00"},
                      CallCase{0, 2, 99.999999999999986, treal_type::double_, "100.00"},
                      CallCase{0, 2, 0.099999999999999992, treal_type::double_, "0.10"},
                      CallCase{0, 5, 0.00012345, treal_type::double_, "0.00012"},
                      CallCase{0, 15, 0.00012345, treal_type::double_, "0.000123450000000"}));

TEST(StrRealLength, WidthPadsOnTheLeftUpToTheCapacity) {
  const ShortString text = str_real(255, 3, test_support::AsExtended(kDoublePi), treal_type::double_);
  ASSERT_EQ(text.size(), 255u);
  EXPECT_EQ(text.view().substr(250), "3.142");
  EXPECT_EQ(text.view().find_first_not_of(' '), 250u);
}

// The blanks go in front and the text is cut at 255 characters, so once the blanks alone fill it
// only blanks are left. Each call here must cost what a width of 255 costs: the suite's time limit
// for this test is far below what padding 2^31 - 1 blanks one piece at a time takes.
TEST(StrRealLength, WidthsBeyondTheCapacityCutTheSameText) {
  struct Call {
    std::int32_t f;
    long double value;
  } const calls[] = {{3, kDoublePi}, {-1, -1e300}, {2, std::numeric_limits<long double>::infinity()}};
  for (const std::int32_t len : {256, 260, 1000, 65535, std::numeric_limits<std::int32_t>::max()}) {
    for (const Call& c : calls) {
      // The text no padding touches; the scientific layout has its full digit budget from the
      // default width on.
      const Extended value = test_support::AsExtended(c.value);
      const std::string bare(str_real(c.f < 0 ? kDefaultWidth : 0, c.f, value, treal_type::double_).view());
      const std::size_t blanks = std::min<std::size_t>(static_cast<std::size_t>(len) - bare.size(), 255);
      const std::string expected = (std::string(blanks, ' ') + bare).substr(0, 255);
      EXPECT_EQ(str_real(len, c.f, value, treal_type::double_).view(), expected) << "width " << len << ", " << bare;
    }
  }
}

TEST(StrRealLength, LongestFixedTextIsNotCut) {
  // 36 integer digits and 15 decimals: the longest fixed text of the double.
  const ShortString text = str_real(0, 15, test_support::AsExtended(-9.99e35), treal_type::double_);
  EXPECT_EQ(text.view(), "-999000000000000000000000000000000000.000000000000000");
}

}  // namespace
}  // namespace conversions

// str_real of magnitudes below 1 in the fixed layout. Before the first digit the magnitude is
// multiplied by ten while it stays below 0.1 - correction, and each step uses up one of the f
// decimals. With more steps than f nothing is printed but "0." and f zeros; with exactly f, only
// the rounding half can still put a 1 in the last decimal. The test takes those steps itself, by
// the same multiplications, and checks both cases over random magnitudes of every size in every
// type code, at every number of decimals and several widths, in both extended types.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "conversions/real_text.h"
#include "conversions/real_type_params.h"
#include "tests/conversions/extended_unit.h"

namespace conversions {
using namespace extended;
namespace {

// The scaling of a magnitude m (0 < m <= 1 - correction): m times ten, rounded, while below
// 0.1 - correction, 0.1 being the extended value just above it.
template <class Real>
struct ScaledUp {
  std::int32_t steps = 0;
  Real m;
};

template <class Real>
ScaledUp<Real> ScaleUp(Real m, Real correction) {
  const Real tenth = real_from_bits<Real>({0x3FFB, 0xCCCCCCCCCCCCCCCD});
  const Real limit = tenth - correction;
  ScaledUp<Real> result{0, m};
  for (; result.m < limit; ++result.steps) result.m = result.m * real_whole<Real>(10);
  return result;
}

// With no decimal left after the scaling, the rounding half is 0.5: the scaled magnitude, nudged up
// by its correction (except for code 0), rounds up to a 1 in the last place from 0.5 on.
template <class Real>
bool RoundsUpToOne(Real m, Real correction, treal_type type) {
  if (type != treal_type::single) m = m + m * correction;
  return m >= real_from_bits<Real>({0x3FFE, 0x8000000000000000});
}

// "0." and f zeros (no point for f = 0), the last one a 1 if rounded up, the sign in front,
// right-aligned in len.
std::string ZeroText(bool negative, std::int32_t f, bool last_one, std::int32_t len) {
  std::string text = "0";
  if (f > 0) text += "." + std::string(static_cast<std::size_t>(f), '0');
  if (last_one) text.back() = '1';
  if (negative) text.insert(0, "-");
  if (static_cast<std::int32_t>(text.size()) < len) text.insert(0, static_cast<std::size_t>(len) - text.size(), ' ');
  return text;
}

// Magnitudes below 1 with random bits: near the edge of the fixed layout's digits (10^-1 to
// 10^-27), anywhere down to the smallest normal, and denormals.
ExtendedBits RandomBelowOne(std::mt19937_64& random) {
  const std::uint64_t pick = random();
  const std::uint64_t significand = random() | 0x8000000000000000u;
  const auto sign = static_cast<std::uint16_t>(pick & 0x8000u);
  switch (pick % 3) {
    case 0:  // 2^-1 down to 2^-91, about 10^-27.5
      return {static_cast<std::uint16_t>(sign | (0x3FFE - random() % 91)), significand};
    case 1:
      return {static_cast<std::uint16_t>(sign | (1 + random() % 0x3FFD)), significand};
    default:
      return {sign, significand >> (1 + random() % 63)};
  }
}

template <class Real>
class StrRealBelowOne : public ::testing::Test {};
TYPED_TEST_SUITE(StrRealBelowOne, test_unit::ExtendedTypes);

TYPED_TEST(StrRealBelowOne, FixedLayoutWithNoDecimalLeftPrintsZerosOrALastOne) {
  std::mt19937_64 random(18);
  const std::int32_t widths[] = {kDefaultWidth, 0, 6, 30};
  std::int64_t past_the_decimals = 0;
  std::int64_t at_the_last_decimal = 0;
  std::int64_t rounded_up = 0;
  for (int type_code = 0; type_code <= 5; ++type_code) {
    const auto type = static_cast<treal_type>(type_code);
    const treal_params& params = real_type_params(type);
    const TypeParam correction = real_from_bits<TypeParam>(params.correction);
    for (int i = 0; i < 1000; ++i) {
      const ExtendedBits bits = RandomBelowOne(random);
      const TypeParam value = real_from_bits<TypeParam>(bits);
      const ScaledUp<TypeParam> scaled = ScaleUp(real_abs(value), correction);
      // Every number of decimals, also those above the type's digits, which are lowered to them.
      for (std::int32_t f = 0; f <= params.significant_digits() + 2; ++f) {
        const std::int32_t decimals = f < params.significant_digits() ? f : params.significant_digits();
        if (scaled.steps < decimals) continue;  // digits to print: other tests' business
        bool last_one = false;
        if (scaled.steps == decimals) {
          ++at_the_last_decimal;
          last_one = RoundsUpToOne(scaled.m, correction, type);
          rounded_up += last_one;
        } else {
          ++past_the_decimals;
        }
        const std::int32_t len = widths[(i + f) % 4];
        const ShortString text = str_real_in<TypeParam>(len, f, value, type);
        ASSERT_EQ(std::string(text.view()), ZeroText((bits.sign_exponent & 0x8000u) != 0, decimals, last_one,
                                                     len == kDefaultWidth ? params.default_width : len))
            << std::hex << bits.sign_exponent << ":" << bits.significand << std::dec << " f " << f << " type "
            << type_code << " steps " << scaled.steps;
      }
    }
  }
  // Every case comes up often: the draw cannot drift away from one of them.
  EXPECT_GT(past_the_decimals, 50000);
  EXPECT_GT(at_the_last_decimal, 1000);
  EXPECT_GT(rounded_up, 200);
}

}  // namespace
}  // namespace conversions

// The fraction digits' products made on the significand against the same steps made by the
// extended type itself: every digit and the value it leaves must be the unit's, including the
// products that fall exactly halfway between two neighbours (ties to even), a value of exactly 1
// (whose product is 10), whole numbers above 1, and fractions whose products end in zero.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "conversions/digit_products.h"
#include "tests/conversions/extended_unit.h"

namespace conversions {
using namespace extended;
namespace {

template <class Real>
class DigitProducts : public ::testing::Test {};
TYPED_TEST_SUITE(DigitProducts, test_unit::ExtendedTypes);

// Seventeen digit steps by the unit; the digits as text, one character per whole part 0..10.
template <class Real>
std::string UnitDigits(Real m) {
  const Real one = real_whole<Real>(1);
  const Real ten = real_whole<Real>(10);
  std::string digits;
  for (int i = 0; i < 17; ++i) {
    m = m > one ? (m - real_trunc(m)) * ten : m * ten;
    digits.push_back(static_cast<char>('0' + real_whole_to_int32(real_trunc(m))));
  }
  return digits;
}

std::string WholeNumberDigits(ExtendedBits bits) {
  digit_products::Fraction m;
  if (!digit_products::Fraction::Load(bits, m)) return "not loaded";
  std::string digits;
  for (int i = 0; i < 17; ++i) digits.push_back(static_cast<char>('0' + m.TimesTenWhole()));
  return digits;
}

TYPED_TEST(DigitProducts, EveryDigitAsTheUnitMakesIt) {
  using Real = TypeParam;
  std::mt19937_64 random(20261215);
  int ties = 0;
  const auto check = [&](ExtendedBits bits) {
    const Real m = real_from_bits<Real>(bits);
    ASSERT_EQ(WholeNumberDigits(bits), UnitDigits(m))
        << std::hex << bits.sign_exponent << ' ' << bits.significand;
  };
  // Random significands from 2^-70 up to 16, and the first product of each a tie one time in sixteen
  // or so; those whose first product is a tie are counted, so that the draw cannot lose them.
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
    const auto exponent = static_cast<std::uint16_t>(16383 - 70 + static_cast<int>(random() % 74));
    const ExtendedBits bits{exponent, significand};
    const int e = exponent - 16383;
    const std::uint64_t fraction = e >= 0 ? significand & (~std::uint64_t{0} >> (e + 1)) : significand;
    const std::uint64_t high = ((fraction >> 32) * 10 + (((fraction & 0xFFFFFFFFu) * 10) >> 32)) >> 32;
    if (high >= 8 && ((fraction * 10) & 15) == 8) ++ties;
    check(bits);
  }
  EXPECT_GT(ties, 1000);
  // Exactly 1, whole numbers above it, short fractions whose products end in zero, all-ones
  // significands that round up into the next power of two.
  for (const ExtendedBits bits : {ExtendedBits{16383, std::uint64_t{1} << 63}, ExtendedBits{16384, std::uint64_t{3} << 62},
                                  ExtendedBits{16386, std::uint64_t{0xF} << 60}, ExtendedBits{16382, std::uint64_t{1} << 63},
                                  ExtendedBits{16381, std::uint64_t{5} << 61}, ExtendedBits{16382, ~std::uint64_t{0}},
                                  ExtendedBits{16385, ~std::uint64_t{0}}, ExtendedBits{16382, 0xCCCCCCCCCCCCCCCDull}}) {
    check(bits);
  }
}

// Values the steps on the significand do not take: the unit's own steps are the way for them.
TEST(DigitProductsLoad, RefusesWhatIsNotANormalValueBelowSixteen) {
  digit_products::Fraction m;
  EXPECT_FALSE(digit_products::Fraction::Load({16387, std::uint64_t{1} << 63}, m));  // 16
  EXPECT_FALSE(digit_products::Fraction::Load({0x8000 | 16382, std::uint64_t{1} << 63}, m));  // -0.5
  EXPECT_FALSE(digit_products::Fraction::Load({0, std::uint64_t{1} << 40}, m));  // a denormal
  EXPECT_FALSE(digit_products::Fraction::Load({0, 0}, m));  // zero
  EXPECT_TRUE(digit_products::Fraction::Load({16386, ~std::uint64_t{0}}, m));  // just below 16
}

}  // namespace
}  // namespace conversions

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>

#include "conversions/real_type_params.h"

namespace conversions {
using namespace extended;
namespace {

// Just enough unsigned arithmetic on 256 bits to compare a binary and a decimal value exactly.
class Wide {
 public:
  explicit Wide(std::uint64_t v) { limbs_[0] = static_cast<std::uint32_t>(v), limbs_[1] = static_cast<std::uint32_t>(v >> 32); }

  Wide& times(std::uint32_t m, int count = 1) {
    for (int n = 0; n < count; ++n) {
      std::uint64_t carry = 0;
      for (auto& limb : limbs_) {
        const std::uint64_t p = std::uint64_t{limb} * m + carry;
        limb = static_cast<std::uint32_t>(p);
        carry = p >> 32;
      }
      EXPECT_EQ(carry, 0u) << "256 bits are not enough";
    }
    return *this;
  }

  friend bool operator<(const Wide& a, const Wide& b) {
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i];
    }
    return false;
  }

  // a - b for a >= b.
  friend Wide operator-(const Wide& a, const Wide& b) {
    Wide d(0);
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
      std::int64_t v = std::int64_t{a.limbs_[i]} - b.limbs_[i] - borrow;
      borrow = v < 0;
      d.limbs_[i] = static_cast<std::uint32_t>(v + (borrow << 32));
    }
    return d;
  }

 private:
  std::array<std::uint32_t, 8> limbs_{};
};

struct Extended {
  std::uint64_t significand;
  int exponent;  // value = significand * 2^exponent
};

Extended decompose(ExtendedBits x) {
  Extended e{};
  e.significand = x.significand;
  e.exponent = (x.sign_exponent & 0x7FFF) - 16383 - 63;
  return e;
}

struct CorrectionCase {
  treal_type type;
  std::uint64_t digits;   // the decimal shown is digits * 10^-scale
  int scale;
  int epsilon_exponent;   // the format's machine epsilon that the decimal writes: 2^epsilon_exponent
};

void PrintTo(const CorrectionCase& c, std::ostream* os) {
  *os << "type " << static_cast<int>(c.type) << ": " << c.digits << "e-" << c.scale;
}

class CorrectionConstant : public ::testing::TestWithParam<CorrectionCase> {};

// |significand * 2^exponent - digits * 10^-scale| < half a unit in the last place, i.e. (with
// exponent < 0) |significand * 10^scale - digits * 2^-exponent| * 2 < 10^scale.
TEST_P(CorrectionConstant, IsTheExtendedValueNearestItsDecimal) {
  const CorrectionCase& c = GetParam();
  const Extended e = decompose(real_type_params(c.type).correction);
  ASSERT_LT(e.exponent, 0);
  ASSERT_NE(e.significand >> 63, 0u) << "not normalised";
  const Wide binary = Wide(e.significand).times(10, c.scale);
  const Wide decimal = Wide(c.digits).times(2, -e.exponent);
  Wide twice_gap = (binary < decimal ? decimal - binary : binary - decimal).times(2);
  EXPECT_TRUE(twice_gap < Wide(1).times(10, c.scale));
}

TEST_P(CorrectionConstant, IsNotAPowerOfTwo) {
  EXPECT_NE(decompose(real_type_params(GetParam().type).correction).significand,
            0x8000000000000000ull);
}

// The decimal is the epsilon rounded to 11 significant digits: within half a unit of the 11th
// digit, relative to a leading digit of at least 1.
TEST_P(CorrectionConstant, IsTheFormatsEpsilonTo11Digits) {
  const CorrectionCase& c = GetParam();
  const long double epsilon = std::ldexp(1.0L, c.epsilon_exponent);
  // The value from its bits: exact in any long double of at least 64 significand bits.
  const ExtendedBits bits = real_type_params(c.type).correction;
  const long double value = std::ldexp(static_cast<long double>(bits.significand), bits.sign_exponent - 16383 - 63);
  const long double relative = std::fabs(value - epsilon) / epsilon;
  EXPECT_LT(relative, 5e-11L) << "2^" << c.epsilon_exponent;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CorrectionConstant,
    ::testing::Values(CorrectionCase{treal_type::single, 11920928955, 17, -23},    // 1.1920928955E-07
                      CorrectionCase{treal_type::double_, 22204460493, 26, -52},   // 2.2204460493E-16
                      CorrectionCase{treal_type::extended, 10842021725, 29, -63},  // 1.0842021725E-19
                      CorrectionCase{treal_type::other3, 22204460493, 26, -52},
                      CorrectionCase{treal_type::other4, 10842021725, 29, -63},
                      CorrectionCase{treal_type::other5, 10842021725, 29, -63}));

TEST(RealTypeParams, SignificantDigitsFollowFromTheWidths) {
  EXPECT_EQ(real_type_params(treal_type::single).significant_digits(), 10);
  EXPECT_EQ(real_type_params(treal_type::double_).significant_digits(), 15);
  EXPECT_EQ(real_type_params(treal_type::extended).significant_digits(), 17);
  EXPECT_EQ(real_type_params(treal_type::other3).significant_digits(), 15);
  EXPECT_EQ(real_type_params(treal_type::other4).significant_digits(), 23);
  EXPECT_EQ(real_type_params(treal_type::other5).significant_digits(), 17);
}

}  // namespace
}  // namespace conversions

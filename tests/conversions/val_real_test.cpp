/*
 * Runs val_real over tables of text, each paired with the value and position it must give, then
 * over the harder cases: text of full length, the largest power of ten, rounding of the digit sum
 * and overflow. An accepted text gives position 0. A rejected one gives the value zero and the
 * 1-based place where the scan stopped, which is one past the end when the text ran out too early.
 * The overflow cases share the floating-point unit's sticky flags, so they clear them before and
 * after the conversion.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "conversions/real_text.h"
#include "tests/support/extended_literal.h"
#include "tests/conversions/overflow_boundary.h"

namespace conversions {
using namespace extended;
namespace {

struct ValCase {
  std::string text;
  long double value;
  std::int32_t position;
};

// GoogleTest prints a failing parameter through this operator. The value is narrowed to double for
// the message only, so two values that differ below double precision print alike while the
// comparison still tells them apart.
std::ostream& operator<<(std::ostream& os, const ValCase& c) {
  return os << '"' << c.text << "\" -> " << static_cast<double>(c.value) << " at " << c.position;
}

class ValRealTable : public ::testing::TestWithParam<ValCase> {};

// Bit 15 of sign_exponent is the sign, with the 15 exponent bits below it. Reading the bit
// directly distinguishes -0 from 0.
bool SignBit(Extended x) { return (real_bits(x).sign_exponent & 0x8000u) != 0; }
// Infinity has all exponent bits set and only the top significand bit. A NaN has a different
// significand, so it is neither infinite here nor finite below.
bool IsInfinite(Extended x) {
  const ExtendedBits bits = real_bits(x);
  return (bits.sign_exponent & 0x7FFFu) == 0x7FFFu && bits.significand == 0x8000000000000000u;
}
bool IsFinite(Extended x) { return (real_bits(x).sign_exponent & 0x7FFFu) != 0x7FFFu; }

// The overflow flag of the unit the conversions computed on.
void ClearFlags() {
#if CERCHIO_HAS_X87
  std::feclearexcept(FE_ALL_EXCEPT);
#else
  // Assigning zero drops every status bit, not just overflow, as FE_ALL_EXCEPT does for the
  // hardware unit.
  soft_fpu.status = 0;
#endif
}
bool OverflowRaised() {
#if CERCHIO_HAS_X87
  return std::fetestexcept(FE_OVERFLOW) != 0;
#else
  return (soft_fpu.status & kFpuOverflow) != 0;
#endif
}

TEST_P(ValRealTable, ValueSignAndPosition) {
  const ValCase& c = GetParam();
  // No case expects a negative position, so a call that left code unwritten would fail the first
  // check.
  std::int32_t code = -99;
  const Extended value = val_real(ShortString(c.text), code);
  EXPECT_EQ(code, c.position);
  EXPECT_EQ(value, test_support::AsExtended(c.value));
  // The equality above holds between -0 and 0, so "-0" and "-1e-5000" need their sign compared
  // separately.
  EXPECT_EQ(SignBit(value), std::signbit(c.value)) << "sign of " << c.text;
}

// The point only shifts the power of ten: "12.5e-1" is 125 with one fraction digit and exponent
// -1, so 125 / 10^2 = 1.25. A point needs a digit on just one side, and leading zeros in the
// exponent do not count towards its size.
INSTANTIATE_TEST_SUITE_P(
    Accepted, ValRealTable,
    ::testing::Values(ValCase{"5", 5.0L, 0}, ValCase{"   5", 5.0L, 0}, ValCase{"\t5", 5.0L, 0},
                      ValCase{" \t 5", 5.0L, 0}, ValCase{"+5", 5.0L, 0}, ValCase{"-5", -5.0L, 0},
                      ValCase{"-0", -0.0L, 0}, ValCase{"-0.000e7", -0.0L, 0},
                      ValCase{"0", 0.0L, 0}, ValCase{"5.", 5.0L, 0}, ValCase{".5", 0.5L, 0},
                      ValCase{"1.e5", 100000.0L, 0}, ValCase{"1.5e-3", 0.0015L, 0},
                      ValCase{"1E3", 1000.0L, 0}, ValCase{"1e+3", 1000.0L, 0},
                      ValCase{"00012", 12.0L, 0}, ValCase{"1e-5000", 0.0L, 0},
                      ValCase{"0e9862", 0.0L, 0}, ValCase{"-1e-5000", -0.0L, 0},
                      ValCase{"12.5e-1", 1.25L, 0}, ValCase{"0.1", 0.1L, 0},
                      ValCase{"1e0000000000000000000000000003", 1000.0L, 0}));

// Positions count blanks and the sign: in "-5x" the x is character 3, and "1e+" ends after 3
// characters, giving 4. Blanks are accepted only in front, so "5 " stops at 2, and a newline is
// not a blank.
INSTANTIATE_TEST_SUITE_P(
    Rejected, ValRealTable,
    ::testing::Values(ValCase{"", 0.0L, 1}, ValCase{"$10", 0.0L, 1}, ValCase{"e5", 0.0L, 1},
                      ValCase{".", 0.0L, 2}, ValCase{"-", 0.0L, 2}, ValCase{"+", 0.0L, 2},
                      ValCase{"+-5", 0.0L, 2}, ValCase{".e5", 0.0L, 2}, ValCase{"5x", 0.0L, 2},
                      ValCase{"1,5", 0.0L, 2}, ValCase{"0x10", 0.0L, 2}, ValCase{"5 ", 0.0L, 2},
                      ValCase{"1e", 0.0L, 3}, ValCase{"1ex", 0.0L, 3}, ValCase{"1e+", 0.0L, 4},
                      ValCase{"1e-", 0.0L, 4}, ValCase{"1.5.3", 0.0L, 4},
                      ValCase{"12e2.5", 0.0L, 5}, ValCase{"   ", 0.0L, 4},
                      ValCase{"  -", 0.0L, 4}, ValCase{"-5x", 0.0L, 3},
                      ValCase{"-0x", 0.0L, 3}, ValCase{"Inf", 0.0L, 1}, ValCase{"NaN", 0.0L, 1},
                      ValCase{"\n5", 0.0L, 1}, ValCase{"1e5 ", 0.0L, 4}));

TEST(ValReal, FullLengthTextIsReadToTheEnd) {
  // 255 ones are about 1.11e254, which the two bounds below enclose without depending on the
  // rounding of each step.
  const std::string digits(255, '1');
  std::int32_t code = -1;
  const Extended value = val_real(ShortString(digits), code);
  EXPECT_EQ(code, 0);
  EXPECT_GT(value, test_support::AsExtended(1.1e254L));
  EXPECT_LT(value, test_support::AsExtended(1.2e254L));

  // The bad character is the 255th and last, so the digits already summed must be dropped and the
  // value returned as zero.
  const std::string trailing = std::string(254, '1') + "x";
  EXPECT_EQ(val_real(ShortString(trailing), code), test_support::AsExtended(0.0L));
  EXPECT_EQ(code, 255);
}

TEST(ValReal, OneE4931IsTheBuiltPowerOfTen) {
  std::int32_t code = -1;
  const Extended value = val_real(ShortString("1e4931"), code);
  EXPECT_EQ(code, 0);
#if CERCHIO_HAS_X87
  // The power is a chain of 4931 roundings, so it may stray a few units in the last place from
  // the correctly rounded 1e4931, never more than the chain's length allows.
  EXPECT_LT(std::fabs(value / 1e4931L - 1.0L), 4931.0L * std::numeric_limits<long double>::epsilon());
#endif
  // The expected value is rebuilt by the same 4931 multiplications, each product settled before
  // the next. Equality is exact, so a different order of multiplying, such as repeated squaring,
  // could fail here.
  Extended chain = real_whole<Extended>(1);
  for (int i = 0; i < 4931; ++i) chain = settle_in_memory(chain * real_whole<Extended>(10));
  EXPECT_EQ(value, chain);
  EXPECT_GT(value, test_support::AsExtended(std::numeric_limits<double>::max()));
}

TEST(ValReal, DigitsAreSummedAsDigitPlusTenTimesTheSum) {
  // Each step is two roundings; 2^64 + 1 needs 65 bits and rounds to even, to 2^64.
  std::int32_t code = -1;
  // The sum before the last digit is 1844674407370955161; times ten plus 7 is 2^64 + 1, halfway
  // between the neighbours 2^64 and 2^64 + 2.
  EXPECT_EQ(val_real(ShortString("18446744073709551617"), code), test_support::AsExtended(18446744073709551616.0L));
  EXPECT_EQ(code, 0);
  // One fraction digit and e1 cancel, so the same digits are summed and no scaling follows.
  EXPECT_EQ(val_real(ShortString("1844674407370955161.7e1"), code), test_support::AsExtended(18446744073709551616.0L));
  EXPECT_EQ(code, 0);
  // One more digit: the rounded sum times ten plus 5 stays at 10 * 2^64, where rounding the whole
  // number 184467440737095516175 at once would give 10 * 2^64 + 16.
  EXPECT_EQ(val_real(ShortString("184467440737095516175"), code), test_support::AsExtended(184467440737095516160.0L));
  EXPECT_EQ(code, 0);
}

// With the overflow masked (the test process's default mode) an overflow shows as its flag, and as
// an infinity where nothing divides by the overflowed power or drops the result.
class ValRealOverflowMasked : public ::testing::TestWithParam<OverflowBoundary> {};

TEST_P(ValRealOverflowMasked, FlagsExactlyTheOverflows) {
  const OverflowBoundary& b = GetParam();
  // The flags are sticky: one left by an earlier conversion would be taken for an overflow of this
  // one.
  ClearFlags();
  std::int32_t code = -1;
  const Extended value = val_real(ShortString(b.text), code);
  // Read before the checks below, so that only the conversion can have raised it.
  const bool overflowed = OverflowRaised();
  ClearFlags();
  EXPECT_EQ(overflowed, b.overflows());
  EXPECT_EQ(code, b.code);
  switch (b.range) {
    case Range::kFinite: EXPECT_TRUE(IsFinite(value)); break;
    case Range::kZero: EXPECT_TRUE(value == test_support::AsExtended(0.0L)); break;
    // The flag was raised but the infinity did not survive: dividing by an overflowed power gives
    // zero, for example.
    case Range::kOverflow: EXPECT_FALSE(IsInfinite(value)); break;
    case Range::kOverflowToInfinity: EXPECT_TRUE(IsInfinite(value)); break;
  }
}

INSTANTIATE_TEST_SUITE_P(Boundaries, ValRealOverflowMasked, ::testing::ValuesIn(OverflowBoundaries()));

}  // namespace
}  // namespace conversions

/*
 * Checks the long double truncation helpers on the x87 itself, by value, by sign of zero and by
 * their effect on the unit's state. One group repeats a table under each of the four rounding
 * modes and rereads the control word after each case. Another takes x87_trunc as the reference for
 * x87_trunc_nonnegative, clearing the sticky exception flags before each call so that the two sets
 * can be compared. The conversion to a 32-bit integer is checked with whole numbers alone.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "extended/x87_truncate.h"

namespace extended {
namespace {

std::uint16_t control_word() {
  std::uint16_t word;
  // volatile makes each call read the unit afresh; otherwise two reads could be merged and a
  // changed word missed.
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

// x is exactly whole + fraction, and a nonzero part has the sign of x.
struct TruncCase {
  long double x;
  long double whole;
  long double fraction;
};

// Truncation must not follow the rounding mode in force, and must leave that mode as it was.
class X87TruncateInMode : public ::testing::TestWithParam<int> {
 protected:
  // A fatal failure here skips the test body, so no case runs in the wrong mode.
  void SetUp() override { ASSERT_EQ(std::fesetround(GetParam()), 0); }
  // Later tests, the nonnegative one among them, count on rounding to nearest.
  void TearDown() override { std::fesetround(FE_TONEAREST); }
};

TEST_P(X87TruncateInMode, TowardZeroAndModeKept) {
  // 2^63 - 0.5 lies where one unit is 0.5, the last power of two with room for a fraction. 1e30
  // has none.
  const TruncCase cases[] = {
      {2.5L, 2.0L, 0.5L},
      {-2.5L, -2.0L, -0.5L},
      {2.75L, 2.0L, 0.75L},
      {-2.75L, -2.0L, -0.75L},
      {0.999999999999999999946L, 0.0L, 0.999999999999999999946L},
      {9.0L, 9.0L, 0.0L},
      {1e30L, 1e30L, 0.0L},
      {9223372036854775807.5L, 9223372036854775807.0L, 0.5L},
      {std::numeric_limits<long double>::denorm_min(), 0.0L,
       std::numeric_limits<long double>::denorm_min()},
  };
  const std::uint16_t before = control_word();
  for (const TruncCase& c : cases) {
    EXPECT_EQ(x87_trunc(c.x), c.whole) << static_cast<double>(c.x);
    EXPECT_EQ(x87_frac(c.x), c.fraction) << static_cast<double>(c.x);
    EXPECT_EQ(control_word(), before);
  }
  // EXPECT_EQ cannot tell -0 from +0, so the sign needs its own check.
  EXPECT_TRUE(std::signbit(x87_trunc(-0.5L)));
  EXPECT_EQ(std::fegetround(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, X87TruncateInMode,
                         ::testing::Values(FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO));

std::uint16_t exception_flags() {
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status));
  // Keeps the six exception flags and drops the condition codes and stack top.
  return status & 0x3F;
}

// The digit steps' truncation, for values from 0 up when rounding to nearest: the value, its sign
// and the flags of x87_trunc, at the edges (zeros, just below and above whole numbers, the top of
// its range) and over random values of every size below 2^63.
TEST(X87TruncateNonnegative, AsTruncWithItsFlags) {
  std::vector<long double> values = {0.0L, std::numeric_limits<long double>::denorm_min(),
                                     std::numeric_limits<long double>::min(), 0.5L, 1.0L, 9.0L, 10.0L,
                                     4611686018427387904.5L, 9223372036854775807.0L, 9223372036854775807.5L};
  for (const long double whole : {1.0L, 2.0L, 10.0L, 4611686018427387904.0L}) {
    values.push_back(std::nextafter(whole, 0.0L));
    values.push_back(std::nextafter(whole, 20.0L));
  }
  std::mt19937_64 random(7);
  for (int i = 0; i < 200000; ++i) {
    // The shifted draw is below 2^63 and so exact in a long double; dividing by up to 2^139
    // spreads values far below 1.
    values.push_back(std::ldexp(static_cast<long double>(random() >> 1), -static_cast<int>(random() % 140)));
  }
  for (const long double x : values) {
    asm volatile("fnclex");
    const long double expected = x87_trunc(x);
    const std::uint16_t expected_flags = exception_flags();
    asm volatile("fnclex");
    const long double got = x87_trunc_nonnegative(x);
    // Read before the comparisons below, which could raise flags of their own.
    const std::uint16_t flags = exception_flags();
    ASSERT_EQ(got, expected) << static_cast<double>(x);
    ASSERT_EQ(std::signbit(got), std::signbit(expected)) << static_cast<double>(x);
    ASSERT_EQ(flags, expected_flags) << static_cast<double>(x);
  }
}

TEST(X87WholeToInt32, ConvertsWholeNumbersExactly) {
  EXPECT_EQ(x87_whole_to_int32(0.0L), 0);
  EXPECT_EQ(x87_whole_to_int32(-0.0L), 0);
  EXPECT_EQ(x87_whole_to_int32(57.0L), 57);
  EXPECT_EQ(x87_whole_to_int32(-255.0L), -255);
  EXPECT_EQ(x87_whole_to_int32(2147483647.0L), 2147483647);
}

}  // namespace
}  // namespace extended

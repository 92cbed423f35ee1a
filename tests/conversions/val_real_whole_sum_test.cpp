// val_real with its sum in whole numbers against val_real by its steps alone, in one process: the
// same value bits, position and flags (all of them: the sum in whole numbers is exact, as the
// steps' sum is up to there, so not even inexact may differ) over texts of every length of digits,
// with points, signs, exponents of every size and malformed tails; the counts are printed.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <random>
#include <string>

#include "conversions/real_text.h"
#include "conversions/val_real_by_steps.h"
#include "tests/conversions/extended_unit.h"

namespace conversions {
using namespace extended;
namespace {

template <class Real>
class ValRealWholeSum : public ::testing::Test {};
TYPED_TEST_SUITE(ValRealWholeSum, test_unit::ExtendedTypes);

// A random token: blanks, a sign, 0 to 30 digits around a point, an exponent, and sometimes a
// character that ends the scan. Exponents stay below the range where the power overflows (the
// overflow's trap is the e2e tests' business; masked, it is compared below as a flag).
std::string RandomToken(std::mt19937_64& random) {
  std::string t;
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  if (pick(4) == 0) t += pick(2) ? " " : "\t ";
  if (pick(3) == 0) t += pick(2) ? "-" : "+";
  const int digits = pick(4) == 0 ? pick(31) : pick(20);
  const int point = pick(3) == 0 ? -1 : pick(digits + 1);
  for (int i = 0; i < digits; ++i) {
    if (i == point) t += '.';
    t += static_cast<char>('0' + (i == 0 && pick(3) == 0 ? 0 : pick(10)));
  }
  if (point == digits) t += '.';
  if (pick(2) == 0) {
    t += pick(2) ? 'e' : 'E';
    if (pick(2) == 0) t += pick(2) ? "-" : "+";
    t += std::to_string(pick(5) == 0 ? pick(4940) : pick(40));
  }
  if (pick(10) == 0) t += "x5 ."[pick(4)];
  return t;
}

TYPED_TEST(ValRealWholeSum, SameValuePositionAndFlagsAsTheSteps) {
  using Unit = test_unit::Unit<TypeParam>;
  std::mt19937_64 random(3134);
  std::int64_t compared = 0, differs = 0, flags_differ = 0, long_sums = 0;
  for (int i = 0; i < 300000; ++i) {
    const std::string token = RandomToken(random);
    const ShortString text(token);
    std::int32_t code_now = -1, code_steps = -1;
    Unit::clear();
    const ExtendedBits now = real_bits(val_real_in<TypeParam>(text, code_now));
    const unsigned flags_now = Unit::flags();
    Unit::clear();
    const ExtendedBits steps = real_bits(val_real_by_steps_in<TypeParam>(text, code_steps));
    const unsigned flags_steps = Unit::flags();
    ++compared;
    long_sums += token.size() > 20;
    if (now.sign_exponent != steps.sign_exponent || now.significand != steps.significand || code_now != code_steps) {
      ++differs;
      ADD_FAILURE() << "\"" << token << "\": " << std::hex << now.sign_exponent << ":" << now.significand
                    << " against " << steps.sign_exponent << ":" << steps.significand << std::dec << ", position "
                    << code_now << " against " << code_steps;
    }
    if (flags_now != flags_steps) ++flags_differ;
  }
  std::cout << compared << " texts (" << long_sums << " longer than 20 characters): " << differs
            << " differ in value or position, " << flags_differ << " in flags\n";
  EXPECT_EQ(differs, 0);
  EXPECT_EQ(flags_differ, 0);
}

}  // namespace
}  // namespace conversions

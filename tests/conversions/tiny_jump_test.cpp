// The tiny jump of str_real's scaling against the chain it skips. The test runs the chain itself,
// multiplication by multiplication, and the digit steps from its end, beside the jump's:
//  - wherever the jump's count or digits and the chain's differ, the jump must decline;
//  - wherever the jump is taken, the chain's end lies inside the radius the jump assumed.
// The text and flags against str_real by its steps alone, over every exponent, are in
// decade_jump_test.cpp, with the integer digits' jump.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "conversions/real_text.h"
#include "conversions/real_type_params.h"
#include "conversions/tiny_jump.h"
#include "tests/conversions/extended_unit.h"
// The steps themselves, this file's own copy; it uses only the digit steps.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include "conversions/str_real_steps.h"
#pragma GCC diagnostic pop

namespace conversions {
using namespace extended;
namespace {

struct Candidate {
  ExtendedBits bits;
  treal_type type;
  std::int32_t budget;
};

enum class Differs { nothing, count, digits };

struct Observed {
  Differs differs = Differs::nothing;
  bool made = false;   // the count was certain
  bool taken = false;  // and so were the digits, followed in whole numbers
  bool taken_by_unit = false;  // or followed by the unit's own steps
  std::int64_t margin = INT64_MAX;  // where taken: radius less the distance, in the digit units
};

// The digits the steps give from m, which the scaling left after `count` steps.
template <class Real, class Radius>
bool Digits(Real m, const Candidate& c, Radius& radius, std::string& text, bool in_whole_numbers = false) {
  ShortString digits;
  digits.assign(" 0");
  str_real_steps::StrRealState<Real> st{digits};
  st.correction = real_from_bits<Real>(real_type_params(c.type).correction);
  st.budget = c.budget;
  const bool certain = str_real_steps::write_fraction_digits(st, m, c.type, radius, in_whole_numbers);
  text = std::string(digits.view());
  return certain;
}

// |a - b| in units of 2^-68, both below 2 and close.
std::int64_t UnitsApart(ExtendedBits a, ExtendedBits b) {
  const auto units = [](ExtendedBits x) {
    const int shift = int(x.sign_exponent & 0x7FFF) - 16383 - 63 + 68;
    return shift >= 0 ? __int128(x.significand) << shift : __int128(x.significand) >> -shift;
  };
  const __int128 d = units(a) - units(b);
  return static_cast<std::int64_t>(d < 0 ? -d : d);
}

template <class Real>
Observed Compare(const Candidate& c) {
  Observed seen;
  const Real correction = real_from_bits<Real>(real_type_params(c.type).correction);
  const Real tenth = real_from_bits<Real>({0x3FFB, 0xCCCCCCCCCCCCCCCD}) - correction;
  const Real m = real_from_bits<Real>(c.bits);
  const TinyJump<Real> jump = JumpToTenth(m, tenth);
  std::int32_t count = 0;
  Real x = m;
  for (; x < tenth; ++count) x = x * real_whole<Real>(10);
  seen.made = jump.made;
  if (!jump.made) {
    if (count != jump.count) seen.differs = Differs::count;
    return seen;
  }

  tiny_jump::NoRadius none;
  std::string chain_text;
  Digits(x, c, none, chain_text);
  std::string jump_text;
  Digits(jump.value, c, none, jump_text);
  // The distance followed by the unit's own steps, and in whole numbers as str_real follows it.
  tiny_jump::DigitRadius<Real> radius(jump.radius_units);
  std::string checked_text;
  seen.taken_by_unit = Digits(jump.value, c, radius, checked_text);
  tiny_jump::DigitRadius<Real> whole_radius(jump.radius_units);
  seen.taken = Digits(jump.value, c, whole_radius, checked_text, true);
  if (count != jump.count) {
    seen.differs = Differs::count;
  } else if (chain_text != jump_text) {
    seen.differs = Differs::digits;
  }
  if (seen.taken || seen.taken_by_unit) {
    seen.margin = static_cast<std::int64_t>(jump.radius_units) - UnitsApart(real_bits(x), real_bits(jump.value));
  }
  return seen;
}

template <class Real>
class TinyJumpTest : public ::testing::Test {};
TYPED_TEST_SUITE(TinyJumpTest, test_unit::ExtendedTypes);

// Doubles and extended values below 2^-99 at the budgets the scientific layout gives (15 for the
// double's full width, 10 for the single's, the narrow fields' few); and values a few units from
// tenth / 10^p, where the chain ends a hair from tenth and the count itself is at stake.
template <class Real>
std::vector<Candidate> Candidates() {
  std::vector<Candidate> all;
  std::mt19937_64 random(2323);
  const std::int32_t budgets[] = {15, 15, 15, 10, 5, 2, 1};
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t b = random();
    const auto exponent = static_cast<std::uint16_t>(16383 - 1022 + b % (1022 - 100));
    const std::uint64_t significand = ((b >> 12) << 11) | 0x8000000000000000ull;
    all.push_back({{exponent, significand}, treal_type::double_, budgets[i % std::size(budgets)]});
  }
  for (int i = 0; i < 4000; ++i) {
    const auto exponent = static_cast<std::uint16_t>(1 + random() % (16383 - 101));
    all.push_back({{exponent, random() | 0x8000000000000000ull}, treal_type::extended, 15});
  }
  for (std::int32_t p = 30; p <= 4900; p += 29) {
    for (const treal_type type : {treal_type::double_, treal_type::single}) {
      const Real correction = real_from_bits<Real>(real_type_params(type).correction);
      const Real tenth = real_from_bits<Real>({0x3FFB, 0xCCCCCCCCCCCCCCCD}) - correction;
      const ExtendedBits b = real_bits(tenth / tabled_power_of_ten<Real>(p));
      for (int d = -24; d <= 24; ++d) {
        all.push_back({{b.sign_exponent, b.significand + static_cast<std::uint64_t>(d)}, type, type == treal_type::single ? 10 : 15});
      }
    }
  }
  return all;
}

TYPED_TEST(TinyJumpTest, DeclinesWhereverTheChainGivesOtherwise) {
  std::int64_t differs[3] = {};
  std::int64_t made = 0;
  std::int64_t taken = 0;
  std::int64_t least_margin = INT64_MAX;
  for (const Candidate& c : Candidates<TypeParam>()) {
    const Observed seen = Compare<TypeParam>(c);
    made += seen.made;
    taken += seen.taken;
    if (seen.margin < least_margin) least_margin = seen.margin;
    if (seen.differs == Differs::nothing) continue;
    ++differs[static_cast<int>(seen.differs)];
    ASSERT_FALSE(seen.taken || seen.taken_by_unit) << std::hex << c.bits.sign_exponent << ":" << c.bits.significand << std::dec << " kind "
                             << static_cast<int>(seen.differs);
  }
  std::cout << "jump made " << made << ", taken " << taken << "; the chain gave otherwise (count, digits): " << differs[1]
            << ", " << differs[2] << "; least margin left " << least_margin << " units\n";
  EXPECT_GT(least_margin, 0);
  // Both ways the chain can differ come up, and the jump is still taken nearly everywhere else.
  EXPECT_GT(differs[static_cast<int>(Differs::count)], 100);
  EXPECT_GT(differs[static_cast<int>(Differs::digits)], 5);
  EXPECT_GT(taken, 190000);
}

}  // namespace
}  // namespace conversions

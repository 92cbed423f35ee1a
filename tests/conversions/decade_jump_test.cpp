// The decade jump of str_real's integer digits against the chain it skips. The test runs the chain
// itself, division by division, and looks at every value the digits read:
//  - wherever the jump's quotients and the chain's differ in what the digits read (a whole part,
//    the side of s + 5 that rounds, the count), the jump must decline, and the text is the steps';
//  - wherever the jump is taken, the chain's quotients lie inside the radius it assumed;
//  - str_real's steps with their jumps (this one and the tiny values' jump) give the text and
//    flags of str_real by its steps alone, over every exponent of the extended format and random doubles,
//    in both extended types.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "conversions/decade_jump.h"
#include "conversions/real_text.h"
#include "conversions/real_type_params.h"
#include "conversions/str_real_by_steps.h"
#include "tests/conversions/extended_unit.h"

namespace conversions {
using namespace extended;
namespace {

// How far b lies from a, in units of a's last place (both normal, positive, and close).
std::int64_t UlpsApart(ExtendedBits a, ExtendedBits b) {
  const int shift = int(b.sign_exponent & 0x7FFF) - int(a.sign_exponent & 0x7FFF);
  const __int128 bb = shift >= 0 ? __int128(b.significand) << shift : __int128(b.significand) >> -shift;
  const __int128 d = bb - __int128(a.significand);
  return static_cast<std::int64_t>(d < 0 ? -d : d);
}

enum class Differs { nothing, count, whole, rounding };

struct Candidate {
  ExtendedBits bits;
  treal_type type;
  std::int32_t len;  // with f = -1; the budget follows from it
};

template <class Real>
struct Observed {
  Differs differs = Differs::nothing;
  bool taken = false;
  std::int64_t worst_margin = INT64_MAX;  // over read values where taken: radius - distance
};

// The chain as the steps run it, and what the jump's ring would make the walk read otherwise.
template <class Real>
Observed<Real> Compare(const Candidate& c) {
  Observed<Real> seen;
  const treal_params& params = real_type_params(c.type);
  const Real t = real_whole<Real>(1) - real_from_bits<Real>(params.correction);
  const std::int32_t budget = c.len == kDefaultWidth ? params.significant_digits() : c.len - params.exp_width - 2;
  const Real q = real_from_bits<Real>(c.bits);
  IntPartRing<Real> ring;
  const JumpedChain<Real> jump = JumpQuotients(q, t, ring);
  if (!jump.made) return seen;
  seen.taken = JumpReadsTheSame(jump, ring, t, budget);

  static std::vector<Real> chain;
  chain.clear();
  for (Real x = q; x > t; x = x / real_whole<Real>(10)) chain.push_back(x);
  const auto count = static_cast<std::int32_t>(chain.size());
  const std::int32_t read = budget < 1 ? 1 : budget > kIntPartRing - 1 ? kIntPartRing - 1 : budget;
  if (count != ring.count) {
    seen.differs = Differs::count;
    return seen;
  }
  Real s = real_whole<Real>(0);
  for (std::int32_t back = 0; back <= read; ++back) {
    const Real mine = ring.back(back);
    const Real theirs = chain[static_cast<std::size_t>(count - 1 - back)];
    if (back < read && !(real_trunc(mine) == real_trunc(theirs))) seen.differs = Differs::whole;
    if (back == read && (real_trunc(mine - s) >= real_whole<Real>(5)) != (real_trunc(theirs - s) >= real_whole<Real>(5))) {
      seen.differs = Differs::rounding;
    }
    s = real_trunc(mine) * real_whole<Real>(10);
    const ExtendedBits m = real_bits(mine);
    const auto radius = static_cast<std::int64_t>(decade_jump::UlpRadius(m.significand, jump.steps_to(count - 1 - back)));
    const std::int64_t margin = radius - UlpsApart(m, real_bits(theirs));
    if (seen.taken && margin < seen.worst_margin) seen.worst_margin = margin;
  }
  return seen;
}

std::string Text(const ShortString& s) {
  return std::string(s.view());
}

template <class Real>
class DecadeJump : public ::testing::Test {};
TYPED_TEST_SUITE(DecadeJump, test_unit::ExtendedTypes);

// Doubles with 20 to 309 integer digits; extended values up to the top of the range; and values a
// few units from 10^p and from 10^p t, where the count itself is at stake.
template <class Real>
std::vector<Candidate> Candidates() {
  std::vector<Candidate> all;
  std::mt19937_64 random(23);
  for (int i = 0; i < 60000; ++i) {
    const std::uint64_t b = (random() & 0x000FFFFFFFFFFFFFull) | std::uint64_t(1023 + 66 + random() % (1023 - 66)) << 52;
    const std::uint64_t significand = (b & 0x000FFFFFFFFFFFFFull) << 11 | 0x8000000000000000ull;
    const auto exponent = static_cast<std::uint16_t>((b >> 52) - 1023 + 16383);
    all.push_back({{exponent, significand}, treal_type::double_, kDefaultWidth});
  }
  for (int i = 0; i < 6000; ++i) {
    const auto exponent = static_cast<std::uint16_t>(0x3FFF + 66 + random() % (0x7FFE - 0x3FFF - 66));
    all.push_back({{exponent, random() | 0x8000000000000000ull}, treal_type::extended, kDefaultWidth});
  }
  for (std::int32_t p = 20; p <= 4930; p += 23) {
    for (const treal_type type : {treal_type::double_, treal_type::extended}) {
      const Real t = real_whole<Real>(1) - real_from_bits<Real>(real_type_params(type).correction);
      const Real power = tabled_power_of_ten<Real>(p);
      for (const Real base : {power, power * t}) {
        const ExtendedBits b = real_bits(base);
        for (int d = -16; d <= 16; ++d) {
          all.push_back({{b.sign_exponent, b.significand + static_cast<std::uint64_t>(d)}, type, kDefaultWidth});
        }
      }
    }
  }
  return all;
}

TYPED_TEST(DecadeJump, DeclinesWhereverTheChainReadsOtherwise) {
  std::int64_t differs[4] = {};
  std::int64_t taken = 0;
  std::int64_t worst_margin = INT64_MAX;
  for (const Candidate& c : Candidates<TypeParam>()) {
    const Observed<TypeParam> seen = Compare<TypeParam>(c);
    if (seen.taken) {
      ++taken;
      if (seen.worst_margin < worst_margin) worst_margin = seen.worst_margin;
    }
    if (seen.differs == Differs::nothing) continue;
    ++differs[static_cast<int>(seen.differs)];
    const TypeParam value = real_from_bits<TypeParam>(c.bits);
    ASSERT_FALSE(seen.taken) << std::hex << c.bits.sign_exponent << ":" << c.bits.significand << std::dec
                             << " kind " << static_cast<int>(seen.differs);
    ASSERT_EQ(Text(str_real_by_jumps_in<TypeParam>(c.len, -1, value, c.type)),
              Text(str_real_by_steps_in<TypeParam>(c.len, -1, value, c.type)));
  }
  // Inside its radius everywhere it was taken: the chain's errors never reach the bound.
  EXPECT_GT(worst_margin, 0);
  std::cout << "jump taken " << taken << "; the chain read otherwise (count, whole part, rounding side): " << differs[1] << ", "
            << differs[2] << ", " << differs[3] << "; least margin left " << worst_margin << " units\n";
  // Each way the chain can differ comes up, and the jump is still taken nearly everywhere else.
  EXPECT_GT(differs[static_cast<int>(Differs::count)], 100);
  EXPECT_GT(differs[static_cast<int>(Differs::whole)], 10);
  EXPECT_GT(differs[static_cast<int>(Differs::rounding)], 3);
  EXPECT_GT(taken, 58000);
}

// Text and flags of str_real with the jump and by its steps alone.
template <class Real>
void ExpectSameAsTheSteps(std::int32_t len, std::int32_t f, Real value, treal_type type, std::int64_t& compared) {
  using Unit = test_unit::Unit<Real>;
  Unit::clear();
  const std::string jumped = Text(str_real_by_jumps_in<Real>(len, f, value, type));
  const unsigned jumped_flags = Unit::flags();
  Unit::clear();
  const std::string stepped = Text(str_real_by_steps_in<Real>(len, f, value, type));
  const unsigned stepped_flags = Unit::flags();
  const ExtendedBits b = real_bits(value);
  ASSERT_EQ(jumped, stepped) << std::hex << b.sign_exponent << ":" << b.significand << std::dec << " len " << len
                             << " f " << f << " type " << static_cast<int>(type);
  ASSERT_EQ(jumped_flags, stepped_flags) << jumped;
  ++compared;
}

TYPED_TEST(DecadeJump, SameTextAndFlagsAsTheStepsOverEveryExponent) {
  struct Call {
    std::int32_t len;
    std::int32_t f;
    treal_type type;
  };
  // Every budget the walk can have: the full ones of each type code, narrow fields, and the fixed
  // layout that large values fall back on.
  const Call calls[] = {{kDefaultWidth, -1, treal_type::double_},  {kDefaultWidth, -1, treal_type::extended},
                        {kDefaultWidth, -1, treal_type::single},   {kDefaultWidth, -1, treal_type::other4},
                        {9, -1, treal_type::double_},              {12, -1, treal_type::double_},
                        {6, 3, treal_type::double_},               {0, 20, treal_type::extended}};
  std::mt19937_64 random(2323);
  std::int64_t compared = 0;
  // Every exponent of the format, denormals included: the tiny values' chains below 1 as well as
  // the integer digits' above, each run whole by the steps.
  for (std::uint16_t exponent = 0; exponent <= 0x7FFE; ++exponent) {
    const std::uint64_t significand = exponent == 0 ? random() >> 1 : random() | 0x8000000000000000ull;
    const auto sign = static_cast<std::uint16_t>(random() & 0x8000u);
    const Call& call = calls[exponent % std::size(calls)];
    ExpectSameAsTheSteps<TypeParam>(call.len, call.f, real_from_bits<TypeParam>({static_cast<std::uint16_t>(sign | exponent), significand}),
                                    call.type, compared);
  }
  // Random doubles of every size in every call.
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t b = random();
    const std::uint64_t e = (b >> 52) & 0x7FF;
    if (e == 0 || e == 0x7FF) continue;
    const std::uint16_t exponent = static_cast<std::uint16_t>((b >> 63 ? 0x8000 : 0) | (e - 1023 + 16383));
    const TypeParam value = real_from_bits<TypeParam>({exponent, (b & 0x000FFFFFFFFFFFFFull) << 11 | 0x8000000000000000ull});
    for (const Call& call : calls) ExpectSameAsTheSteps<TypeParam>(call.len, call.f, value, call.type, compared);
  }
  EXPECT_GT(compared, 170000);
}

}  // namespace
}  // namespace conversions

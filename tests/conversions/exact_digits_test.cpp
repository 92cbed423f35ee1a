// str_real's digits from whole numbers (exact_digits.h) against the steps they stand in for:
//  - over every exponent of the extended format, random doubles and values a hair beside decimal
//    ties, str_real gives the text of the steps with their jumps (str_real before the whole
//    numbers) and of the steps alone, and the same unmasked flags; the counts are printed;
//  - the bound's edges: a value exactly as far from a rounding or a power of ten as the bound
//    allows is taken, one unit closer is not, with the bound worked out here again from its
//    derivation, so that a bound one unit too small fails;
//  - values beside a tie that only the correction's nudge rounds up, so that a bound without the
//    nudge fails.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <random>
#include <string>

#include "conversions/exact_digits.h"
#include "conversions/real_text.h"
#include "conversions/real_type_params.h"
#include "conversions/str_real_by_steps.h"
#include "extended/fpu_fields.h"
#include "tests/conversions/extended_unit.h"

namespace conversions {
using namespace extended;
namespace {

#if CERCHIO_EXACT_DIGITS
using exact_digits::uint128;

template <class Real>
class ExactDigits : public ::testing::Test {};
TYPED_TEST_SUITE(ExactDigits, test_unit::ExtendedTypes);

struct Call {
  std::int32_t len;
  std::int32_t f;
  treal_type type;
};

// Every budget and layout: the dialogue's call, the full scientific budgets of each type code,
// narrow fields, many decimals and none.
constexpr Call kCalls[] = {
    {6, 3, treal_type::double_},           {kDefaultWidth, -1, treal_type::double_},
    {kDefaultWidth, -1, treal_type::single}, {kDefaultWidth, -1, treal_type::extended},
    {kDefaultWidth, -1, treal_type::other3}, {kDefaultWidth, -1, treal_type::other4},
    {kDefaultWidth, -1, treal_type::other5}, {9, -1, treal_type::double_},
    {12, -1, treal_type::extended},        {0, 20, treal_type::extended},
    {0, 0, treal_type::double_},           {6, 3, treal_type::single},
    {0, 15, treal_type::double_},          {30, 7, treal_type::other4},
    // Budgets of 18 and 19 digits (code 4's exponent takes no room): past 18 integer digits the
    // ring keeps 17 of them.
    {20, -1, treal_type::other4},          {21, -1, treal_type::other4},
};

// The unit's flags that trap in the program's mode: these must arise alike.
constexpr unsigned kTrapping = kFpuInvalid | kFpuZeroDivide | kFpuOverflow;

struct Tally {
  std::int64_t compared = 0;
  std::int64_t whole_numbers = 0;  // of them, made in whole numbers
  std::int64_t text_differs = 0;
  std::int64_t trapping_flags_differ = 0;  // or any flag where the steps ran, or one besides inexact
  std::int64_t masked_flags_differ = 0;
};

std::string Text(const ShortString& s) { return std::string(s.view()); }

// A normal double's value in the extended type, by its fields (zero for the rest).
template <class Real>
Real FromDouble(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  const std::uint64_t e = (b >> 52) & 0x7FF;
  const auto sign = static_cast<std::uint16_t>(b >> 63 ? kSignBit : 0);
  if (e == 0 || e == 0x7FF) return real_from_bits<Real>({sign, 0});
  return real_from_bits<Real>({static_cast<std::uint16_t>(sign | (e - 1023 + kExponentBias)),
                               (b & 0x000FFFFFFFFFFFFFull) << 11 | kIntegerBit});
}

template <class Real>
void Compare(const Call& c, Real value, Tally& tally) {
  using Unit = test_unit::Unit<Real>;
  Unit::clear();
  const std::string now = Text(str_real_in<Real>(c.len, c.f, value, c.type));
  const unsigned now_flags = Unit::flags();
  Unit::clear();
  const std::string before = Text(str_real_by_jumps_in<Real>(c.len, c.f, value, c.type));
  const unsigned before_flags = Unit::flags();
  const std::string stepped = Text(str_real_by_steps_in<Real>(c.len, c.f, value, c.type));
  ++tally.compared;
  if (now != before || now != stepped) {
    ++tally.text_differs;
    const ExtendedBits b = real_bits(value);
    ADD_FAILURE() << std::hex << b.sign_exponent << ":" << b.significand << std::dec << " len " << c.len << " f "
                  << c.f << " type " << int(c.type) << ": \"" << now << "\", before \"" << before
                  << "\", by the steps \"" << stepped << "\"";
  }
  if ((now_flags & kTrapping) != (before_flags & kTrapping)) ++tally.trapping_flags_differ;
  const bool flags_differ = now_flags != before_flags;
  if (flags_differ) ++tally.masked_flags_differ;
  // Whether the whole numbers made it: the digits' own entry, with the call's budget.
  const treal_params& params = real_type_params(c.type);
  std::int32_t len = c.len == kDefaultWidth ? params.default_width : c.len;
  std::int32_t budget = params.significant_digits();
  std::int32_t f = c.f > budget ? budget : c.f;
  if (f < 0) {
    if (len >= 0 && len < params.min_width) len = params.min_width;
    if (len > 0 && len < params.default_width) budget = len - params.exp_width - 2;
  }
  exact_digits::Digits d;
  const bool nudged = c.type != treal_type::single;
  const ExtendedBits magnitude = real_bits(real_abs(value));
  const bool whole = (f >= 0 && exact_digits::BelowEveryDecimal(magnitude, f)) ||
                     exact_digits::DigitsOf(magnitude, budget, f, d, [&](std::int32_t e, std::int32_t p, bool tabled) {
                       return exact_digits::BoundFor(e, p, params, nudged, tabled);
                     });
  if (whole) ++tally.whole_numbers;
  // Where the steps ran, they ran as before: flags can differ only where they did not, and then
  // only in inexact, which the whole numbers do not raise.
  if (flags_differ && (!whole || ((now_flags ^ before_flags) & ~unsigned{kFpuInexact}) != 0)) ++tally.trapping_flags_differ;
}

void Report(const char* what, const Tally& t) {
  std::cout << what << ": " << t.compared << " calls, " << t.whole_numbers << " in whole numbers; differences: text "
            << t.text_differs << ", trapping flags (or any flag where the steps ran, or one besides inexact) " << t.trapping_flags_differ
            << "; masked flags differ in "
            << t.masked_flags_differ << "\n";
  EXPECT_EQ(t.text_differs, 0);
  EXPECT_EQ(t.trapping_flags_differ, 0);
}

TYPED_TEST(ExactDigits, SameTextAsBeforeOverEveryExponent) {
  std::mt19937_64 random(3131);
  Tally tally;
  for (std::uint32_t exponent = 0; exponent <= 0x7FFF; ++exponent) {
    const std::uint64_t significand = exponent == 0 ? random() >> 1 : random() | kIntegerBit;
    const auto sign = static_cast<std::uint16_t>(random() & kSignBit);
    const TypeParam value = real_from_bits<TypeParam>({static_cast<std::uint16_t>(sign | exponent), significand});
    Compare(kCalls[exponent % std::size(kCalls)], value, tally);
    // The range the whole numbers are made for, in every call.
    if (exponent >= kExponentBias - 210 && exponent <= kExponentBias + 210) {
      for (const Call& c : kCalls) Compare(c, value, tally);
    }
  }
  Report("every exponent", tally);
  EXPECT_GT(tally.whole_numbers, 2000);
}

TYPED_TEST(ExactDigits, SameTextAsBeforeOnRandomValues) {
  std::mt19937_64 random(3132);
  Tally tally;
  for (int i = 0; i < 40000; ++i) {
    // A random double, and a random extended value of the same size.
    const std::uint64_t b = random();
    const std::uint64_t e = (b >> 52) & 0x7FF;
    if (e == 0 || e == 0x7FF) continue;
    const auto sign_exponent = static_cast<std::uint16_t>((b >> 63 ? kSignBit : 0) | (e - 1023 + kExponentBias));
    const TypeParam d = real_from_bits<TypeParam>({sign_exponent, (b & 0x000FFFFFFFFFFFFFull) << 11 | kIntegerBit});
    const TypeParam x = real_from_bits<TypeParam>({sign_exponent, random() | kIntegerBit});
    const Call& c = kCalls[i % std::size(kCalls)];
    Compare(c, d, tally);
    Compare(c, x, tally);
  }
  Report("random values", tally);
  EXPECT_GT(tally.whole_numbers, tally.compared / 20);  // most doubles lie beyond 10^60 or below 10^-60
  // The dialogue's magnitudes, 10^-2 to 10^6, in its own call and in the others.
  Tally dialogue;
  Tally others;
  std::uniform_real_distribution<double> decades(-2, 6);
  for (int i = 0; i < 100000; ++i) {
    const auto value = FromDouble<TypeParam>(std::pow(10.0, decades(random)));
    Compare(kCalls[0], value, dialogue);
    if (i % 8 == 0) Compare(kCalls[i % std::size(kCalls)], value, others);
  }
  Report("the dialogue's values", dialogue);
  Report("the dialogue's values in other calls", others);
  // Nearly all of the dialogue's calls are made in whole numbers.
  EXPECT_GT(dialogue.whole_numbers, dialogue.compared * 99 / 100);
}

// Doubles and extended values next to k / 10^d + 1/2 ulps and next to powers of ten: the places
// where the steps and an exact rounding part.
TYPED_TEST(ExactDigits, SameTextAsBeforeBesideTiesAndPowersOfTen) {
  Tally tally;
  std::mt19937_64 random(3133);
  for (int i = 0; i < 20000; ++i) {
    const int decimals = static_cast<int>(random() % 8);
    const double tie = (static_cast<double>(random() % 2000000) + 0.5) / std::pow(10.0, decimals);
    const double power = std::pow(10.0, static_cast<int>(random() % 60) - 20);
    for (const double centre : {tie, power}) {
      const ExtendedBits bits = real_bits(FromDouble<TypeParam>(centre));
      for (int delta = -3; delta <= 3; ++delta) {
        const TypeParam value = real_from_bits<TypeParam>({bits.sign_exponent, bits.significand + static_cast<std::uint64_t>(delta)});
        Compare(Call{0, decimals, treal_type::double_}, value, tally);
        Compare(kCalls[i % std::size(kCalls)], value, tally);
        Compare(Call{6, 3, treal_type::double_}, FromDouble<TypeParam>(centre + delta * 1e-17), tally);
      }
    }
  }
  Report("beside ties", tally);
}

// The bound worked out again from its derivation (exact_digits.h): B = |e| + 3 p + 33, Bm = B +
// B / 2^16 + 1, the nudge and the correction in units of 2^-64 rounded up.
struct Expected {
  std::uint64_t below, above, decade_below, decade_above;
};
Expected Derived(std::int32_t decade, std::int32_t budget, const treal_params& params, bool nudged, bool tabled) {
  const std::uint64_t b = static_cast<std::uint64_t>(decade < 0 ? -decade : decade) + 3 * static_cast<std::uint64_t>(budget) + 33 +
                          (tabled ? 1 : 0);
  const std::uint64_t bm = b + b / 65536 + 1;
  // c 2^64 = significand 2^(exponent + 1): rounded up.
  const int exponent = int(params.correction.sign_exponent & 0x7FFF) - 16383;
  const uint128 scaled = uint128{params.correction.significand};
  const int shift = -(exponent + 1);
  std::uint64_t c = static_cast<std::uint64_t>(scaled >> shift);
  if ((scaled & ((uint128{1} << shift) - 1)) != 0) ++c;
  return {bm, (nudged ? c : 0) + bm + bm / 32768 + 1, bm + 3, 2 * bm + 4 + 12 * c};
}

// y as whole part and fraction units; the edges of CertainRounding, one unit either side.
TEST(ExactDigitsBound, EdgesAreWhereTheDerivationPutsThem) {
  struct Case {
    std::int32_t decade, budget;
    treal_type type;
    std::uint64_t whole;  // y's whole part; the digits are its count
    bool tabled = false;  // y from a 128-bit power of ten
  };
  const Case cases[] = {
      {1, 15, treal_type::double_, 78539},           // the dialogue's area of a radius of 5
      {-3, 15, treal_type::double_, 6},              // 0.0065 with 3 decimals
      {20, 15, treal_type::double_, 100000000000001},  // a ring that wrapped
      {0, 10, treal_type::single, 3141592653},
      {-7, 17, treal_type::extended, 12345678901234567},
      {5, 2, treal_type::double_, 12},
      {300, 15, treal_type::double_, 314159265358979, true},
      {-300, 12, treal_type::extended, 314159265358, true},
  };
  for (const Case& c : cases) {
    const treal_params& params = real_type_params(c.type);
    const bool nudged = c.type != treal_type::single;
    const Expected want = Derived(c.decade, c.budget, params, nudged, c.tabled);
    const exact_digits::Bound bound = exact_digits::BoundFor(c.decade, c.budget, params, nudged, c.tabled);
    std::int32_t digits = 0;
    for (std::uint64_t w = c.whole; w != 0; w /= 10) ++digits;
    const uint128 yb = uint128{c.whole} + 1;
    const auto take = [&](uint128 units, bool exact) {
      exact_digits::Scaled y{static_cast<std::uint64_t>(units >> 64), static_cast<std::uint64_t>(units), exact};
      return exact_digits::CertainRounding(y, digits, bound);
    };
    const uint128 half = uint128{1} << 63;
    const uint128 whole = uint128{c.whole} << 64;
    SCOPED_TRACE(c.whole);
    // Below a rounding boundary at whole + 1/2: frac(y + 1/2) just at the low margin.
    // y lies below `whole` there: its whole part is whole - 1, and Yb = whole.
    const uint128 low_edge = whole - half + uint128{c.whole} * want.below;  // y + 1/2 = whole + that margin
    EXPECT_EQ(take(low_edge, true), c.whole);
    EXPECT_EQ(take(low_edge - 1, true), 0u);
    // Above: y + 1/2 + the high margin just below whole + 1.
    const uint128 high_edge = whole + half - 1 - yb * want.above;
    EXPECT_EQ(take(high_edge, true), c.whole);
    EXPECT_EQ(take(high_edge + 1, true), 0u);
    EXPECT_EQ(take(high_edge, false), 0u);  // a fraction rounded down may lie a hair higher
    // The decade's edges, where Yb = floor(y) + 1 moves with y: found by a few rounds from the
    // power itself. The rounding must be clear there for the edge to show.
    const auto rounding_clear = [&](uint128 units) {
      const uint128 above_value = (units >> 64) + 1;
      const auto fraction = static_cast<std::uint64_t>(units + half);
      return fraction >= above_value * want.below && uint128{fraction} + above_value * want.above < uint128{1} << 64;
    };
    const uint128 floor_power = uint128{exact_digits::kPowers.ten[digits - 1]} << 64;
    uint128 lower = floor_power;
    for (int round = 0; round < 8; ++round) lower = floor_power + ((lower >> 64) + 1) * want.decade_below;
    EXPECT_EQ(take(lower - 1, true), 0u);
    if (rounding_clear(lower)) {
      EXPECT_NE(take(lower, true), 0u);
    }
    const uint128 ceiling = uint128{exact_digits::kPowers.ten[digits]} << 64;
    uint128 upper = ceiling;
    for (int round = 0; round < 8; ++round) upper = ceiling - 1 - ((upper >> 64) + 1) * want.decade_above;
    EXPECT_EQ(take(upper + 1, true), 0u);
    if (rounding_clear(upper)) {
      EXPECT_NE(take(upper, true), 0u);
    }
  }
}

// The 128-bit powers: exact where 10^k fits them (k <= 38 would, the construction cuts only below
// its 192 bits), below the true power otherwise, and 10^k 10^-k within 2^-125 below 1.
TEST(WidePowers, ExactOrJustBelow) {
  using wide_powers::kWidePowers;
  using wide_powers::kWidestPower;
  uint128 exact = 1;
  for (int k = 0; k <= 38; ++k, exact *= 10) {
    const wide_powers::WidePower& p = kWidePowers.power[kWidestPower + k];
    const auto high = static_cast<std::uint64_t>(exact >> 64);
    const int lead = high != 0 ? 127 - __builtin_clzll(high) : 63 - __builtin_clzll(static_cast<std::uint64_t>(exact));
    EXPECT_EQ(p.exponent, lead) << k;
    EXPECT_EQ(p.significand, exact << (127 - lead)) << k;
  }
  for (int k = 1; k <= kWidestPower; ++k) {
    const wide_powers::WidePower& up = kWidePowers.power[kWidestPower + k];
    const wide_powers::WidePower& down = kWidePowers.power[kWidestPower - k];
    // The product's top 128 bits, times 2^(up + down exponents - 254 + 128): just below 1.
    const uint128 a_hi = up.significand >> 64, a_lo = static_cast<std::uint64_t>(up.significand);
    const uint128 b_hi = down.significand >> 64, b_lo = static_cast<std::uint64_t>(down.significand);
    const uint128 cross = a_hi * b_lo + ((a_lo * b_lo) >> 64);
    const uint128 cross2 = a_lo * b_hi + static_cast<std::uint64_t>(cross);
    const uint128 top = a_hi * b_hi + (cross >> 64) + (cross2 >> 64);  // the product's bits 128..255
    const int exponent = up.exponent + down.exponent;
    ASSERT_TRUE(exponent == -1 || exponent == 0) << k;
    // The product 2^(exponent - 254) * full: normalise the top to 2^127..2^128 and compare with 1.
    // The product is 2^(254 - exponent) times 1 - d: its top bits just below 2^(126 - exponent).
    const uint128 one = uint128{1} << (126 - exponent);
    ASSERT_LE(top, one) << k;
    EXPECT_LT(one - top, uint128{8}) << k;  // within 2^-125 of 1
  }
}

// Values a hair beside a tie: 0.0065 lies below it and only the correction's nudge rounds it up;
// the whole numbers must leave it to the steps. (The sweep beside ties above meets many more.)
TYPED_TEST(ExactDigits, TheNudgeRoundsUp) {
  struct Case {
    double value;
    std::int32_t len, f;
    const char* text;
  };
  const Case cases[] = {
      {0.0065, 6, 3, " 0.007"},  // exactly 0.00649999999999999970...
      {1.0005, 6, 3, " 1.000"},  // 1.00049999999999994...: too far below for the nudge
      {9.9995, 6, 3, " 9.999"},  // 9.99949999999999938...
      {2.0005, 6, 3, " 2.001"},
  };
  for (const Case& c : cases) {
    const auto value = FromDouble<TypeParam>(c.value);
    const std::string stepped = Text(str_real_by_steps_in<TypeParam>(c.len, c.f, value, treal_type::double_));
    ASSERT_EQ(stepped, c.text) << c.value;
    EXPECT_EQ(Text(str_real_in<TypeParam>(c.len, c.f, value, treal_type::double_)), c.text) << c.value;
  }
}
#endif

}  // namespace
}  // namespace conversions

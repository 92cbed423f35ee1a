// A jump over the leading part of str_real's chain of multiplications by ten, for magnitudes below
// 2^-99 in the scientific layout. The chain x_0 = the magnitude, x_{i+1} = x_i * 10 (rounded),
// stops at the first x_count >= tenth (0.1 less the correction); the count moves the printed
// exponent, and every digit comes from x_count through the digit steps (the correction, the
// rounding half, then per digit: less its whole part, times ten, truncated). Unlike the integer
// digits, which read only whole parts, these read x_count down to its last bits, so a value near it
// is not enough: the jump follows the distance through the digit steps and keeps its digits only
// where every whole part it read is certain.
//
// The jump computes A_k, close to the exact x_0 10^k, by multiplications by powers of ten that the
// table holds exactly (10^0 .. 10^27), then multiplies by ten as the chain does up to the first
// A_count >= tenth. k is chosen from the binary exponent so that A_k stays below 0.01.
//
// The distance of x_count from A_count. Each rounding to nearest of an exact result x gives
// x (1 + d), |d| <= u = 2^-64. The chain's j multiplications give x_j = X_j (1 + d_1) ... (1 + d_j)
// with X_j = x_0 10^j exactly; the jump's m_j multiplications, each by an exact power or by ten,
// give A_j = X_j (1 + e_1) ... (1 + e_m). With n_j = j + m_j, as for the decade jump
// (decade_jump.h),
//   |x_j / A_j - 1| <= (1 - u)^-n_j - 1 < (n_j + 1) u,
// as n_j u stays below 2^-50 (n_j <= 2 * 4933 + 200). In units of A_j's last place that is below
// (n_j + 1) N 2^-64 for its significand N, which `UlpRadius` rounds up.
//
// The count is the chain's when A_{count-1} lies below tenth and A_count at or above it, each by
// more than its radius: the chain only grows, so every earlier x_i lies below tenth too.
//
// Through the digit steps, as an absolute distance D between the chain's value and the jump's, in
// units of 2^-68 (x_count >= tenth > 2^-4, so A_count's last place is a whole number of them). Each
// rounding of an exact result below 2^(p + 1) moves it by at most half of 2^(p - 63), so two
// roundings of exact results at most E apart land at most E + 2^(p - 63) apart:
//  - m + m c (c the correction, below 2^-22, and m below 1 + 2^-20): the products lie c D apart
//    and round by at most 2^-86 each; the sums lie below 2: D' = D + c D + 2^-63, taken as
//    D + D / 2^20 + 34 units;
//  - m + half: both take it, as both m are at least tenth, and half = 0.5 / 10^budget is below it
//    for a budget of 1 or more; the sums lie below 2: D' = D + 32 units;
//  - a truncation: where no whole number lies within D of the jump's value, the chain's value has
//    the same whole part w, and m - w is exact for both (w is a multiple of m's last place), so
//    the step reads the same digit, takes the same side of `m > 1`, and leaves the distance as it
//    was;
//  - times ten, of values below 1: the products lie below 10, D' = 10 D + 2^-60 = 10 D + 256 units.
// With D at 1/16 or more before a multiplication the jump gives up: its digits are then rarely
// certain anyway. With about 300 steps behind x_count, D reaches about 0.01 at the fifteenth
// digit, so budgets above 15 are not tried.
//
// The flags. The jump is only made from a normal x_0 below 2^-99, so k >= 27 and the chain has at
// least 28 steps; x_0 10^28 needs x_0's odd part times 5^28, more than 64 bits, so the chain
// cannot reach step 28 without an inexact product. Nor can the jump: its products stand for
// x_0 10^j up to j = count >= 28 the same way, each from the one before by an exact factor. So
// both ways raise the inexact flag. Every value either way is a normal number between x_0 and 16,
// or a zero: no step raises anything else, whether the jump is taken or declines and the chain
// runs after it. The rounding is to nearest, the only mode the conversions run in.
#pragma once

#include <bit>
#include <cstdint>

#include "extended/extended.h"
#include "conversions/jump_fields.h"
#include "conversions/digit_products.h"
#include "conversions/power_of_ten_table.h"

namespace conversions {

namespace tiny_jump {

// The most digits the jump is tried for: past them the distance is rarely clear of a whole number.
inline constexpr std::int32_t kMostDigits = 15;

// Where the distance is counted: units of 2^-68.
inline constexpr std::int32_t kUnitExponent = -68;

// The distance between the chain's value and the jump's through the digit steps, kept as a value
// of the conversion's own type, an upper bound of D: each update adds more than its own rounding
// can take away (a product or sum below 2 rounds by at most 2^-64, and D stays below 1/16). The
// arithmetic raises no flag but the inexact one, which the conversion raises either way; and the
// values stay in registers beside the digits', where a look at their fields would go through
// memory on every digit.
template <class Real>
class DigitRadius {
 public:
  explicit DigitRadius(std::uint64_t units) {
    // units 2^-68 as a value: the significand shifted up to its top bit. units >= 1.
    const int lead = std::countl_zero(units);
    distance_ = extended::real_from_bits<Real>(
        extended::bits_of_power_of_two(kUnitExponent + 63 - lead, units << lead));
  }

  // D + D / 2^20 + 34 units, by D (1 + 2^-19) + 2^-62.
  void after_correction() { distance_ = distance_ * from_bits(0, 0x8000100000000000) + from_bits(-62); }
  // D + 32 units, by D + 2^-62.
  void after_adding_half() { distance_ = distance_ + from_bits(-62); }
  // 10 D + 2^-60, by 10 D + 2^-58; up to D = 1/16.
  bool after_times_ten() {
    if (!(distance_ < from_bits(-4))) return false;
    distance_ = distance_ * extended::real_whole<Real>(10) + from_bits(-58);
    return true;
  }

  // Whether no whole number lies within D of m, whose whole part is `whole`: its fraction, exact,
  // lies above D, and the fraction plus D, rounded, below 1 (rounding keeps the order, and a sum
  // that rounds below 1 was below 1 already).
  bool clear(Real m, Real whole) const {
    const Real fraction = m - whole;
    return distance_ < fraction && fraction + distance_ < extended::real_whole<Real>(1);
  }

  // The same bound for the digit steps made in whole numbers, in units of 2^-64, rounded up; from
  // 1/16 on, a distance the next step refuses, as it refuses this one.
  digit_products::Distance whole_numbers() const {
    const extended::ExtendedBits bits = extended::real_bits(distance_);
    const int exponent = extended::unbiased_exponent(bits);
    if (exponent >= -4) return digit_products::Distance(std::uint64_t{1} << 60);
    return digit_products::Distance(digit_products::UnitsOfTwoToMinus64(bits.significand, exponent, true));
  }

 private:
  // 2^exponent, times 1 + fraction / 2^63 for another significand.
  static Real from_bits(std::int32_t exponent, std::uint64_t significand = extended::kIntegerBit) {
    return extended::real_from_bits<Real>(extended::bits_of_power_of_two(exponent, significand));
  }
  Real distance_;
};

// The chain's own steps: nothing to follow.
struct NoRadius {
  constexpr void after_correction() {}
  constexpr void after_adding_half() {}
  constexpr bool after_times_ten() { return true; }
  template <class Real>
  constexpr bool clear(Real, Real) const {
    return true;
  }
  constexpr digit_products::NoDistance whole_numbers() const { return {}; }
};

// Whether the chain's value, within `radius` units of a's last place of a, lies below `limit`
// for sure, or at or above it for sure.
constexpr bool SurelyBelow(decade_jump::Fields a, std::uint64_t radius, decade_jump::Fields limit) {
  if (a.exponent < limit.exponent) return a.significand + radius > a.significand;  // a + radius < 2^(a.exponent + 1)
  return a.exponent == limit.exponent && a.significand + radius > a.significand && a.significand + radius < limit.significand;
}
constexpr bool SurelyAtLeast(decade_jump::Fields a, std::uint64_t radius, decade_jump::Fields limit) {
  if (a.significand - radius < std::uint64_t{1} << 63 || a.significand < radius) return false;  // a - radius below 2^a.exponent
  return a.exponent > limit.exponent || (a.exponent == limit.exponent && a.significand - radius >= limit.significand);
}

}  // namespace tiny_jump

// The jump's result: the count and the value the digits start from, with the distance (in the
// digit steps' units) within which the chain's x_count lies. Unless `made`, the count is not
// certain (or the magnitude is not one the jump is made for) and only the steps can tell.
template <class Real>
struct TinyJump {
  bool made = false;
  std::int32_t count = 0;
  Real value{};
  std::uint64_t radius_units = 0;
};

// The least magnitude the jump is not made for, 2^-99.
template <class Real>
inline const Real kTinyJumpCeiling = extended::real_from_bits<Real>(extended::bits_of_power_of_two(-99));

// Where the chain of m (normal, positive, below kTinyJumpCeiling) times ten up to `tenth` ends, by
// the jump, if the count is certain; otherwise `made` is false and the chain must run.
template <class Real>
TinyJump<Real> JumpToTenth(Real m, Real tenth) {
  using namespace decade_jump;
  using namespace tiny_jump;
  TinyJump<Real> jump;
  const Fields start = fields_of(m);
  if ((start.significand >> 63) == 0 || start.exponent < 1 - extended::kExponentBias || start.exponent > -100) return jump;
  // m < 2^(exponent + 1) = 2^-e; with log10(2) from below, 78913 / 2^18, 10^k <= 2^e / 100.
  const std::int32_t e = -(start.exponent + 1);
  const std::int32_t k = static_cast<std::int32_t>((std::int64_t{e} * 78913) >> 18) - 2;

  Real a = m;
  std::int32_t multiplications = StepOverDecades(a, k, [](Real x, Real power) { return x * power; });
  const Real ten = extended::real_whole<Real>(10);
  Real before = a;
  std::int32_t count = k;
  while (a < tenth) {
    before = a;
    a = a * ten;
    ++count;
    ++multiplications;
  }
  // Roundings behind the value of chain step j, the chain's and the jump's together.
  const auto steps_to = [&](std::int32_t j) { return std::int64_t{j} + multiplications - (count - j); };
  jump.count = count;
  jump.value = a;
  if (count == k) return jump;  // cannot happen: A_k < 0.01
  const Fields limit = fields_of(tenth);
  const Fields last_below = fields_of(before);
  const Fields end = fields_of(a);
  if (!SurelyBelow(last_below, UlpRadius(last_below.significand, steps_to(count - 1)), limit)) return jump;
  const std::uint64_t end_radius = UlpRadius(end.significand, steps_to(count));
  if (!SurelyAtLeast(end, end_radius, limit)) return jump;
  const std::int32_t shift = end.exponent - 63 - kUnitExponent;  // A_count's last place in units
  if (shift < 0 || shift > 8) return jump;
  jump.made = true;
  jump.radius_units = end_radius << shift;
  return jump;
}

}  // namespace conversions

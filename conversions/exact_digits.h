// str_real's digits in whole numbers, wherever they are certainly the chain's. The chain of
// extended operations (str_real_steps.h) prints the magnitude x rounded half up at the place pos of
// its last shown digit, up to the roundings the chain makes on the way and the correction's nudge.
// Here x / 10^pos is worked out exactly, from the significand and a power of five, and its
// rounding N = floor(x / 10^pos + 1/2) is taken only where no value that the chain could stand for
// rounds otherwise, and where the chain certainly sees x's own decade. Everywhere else the chain
// runs, as it always did.
//
// What the chain prints. With e the decade of x (10^e <= x < 10^(e+1)) and p the digit budget
// (at most 17 once the integer part has more than 18 digits: the ring of 18 quotients keeps no
// more), the last shown digit stands at pos = e + 1 - p in the scientific layout and at
// max(e + 1 - p, -f) in the fixed one; the chain writes W = e + 1 - pos digits, and a carry out of
// the leading one (N = 10^W) puts a 1 into the guard digit, one decade up.
//
// How far the steps can move x. u = 2^-64 bounds the relative error of one operation rounded to
// nearest; (1 + u)^k - 1 < k u (1 + 2^-16) for every k here.
//  - Integer digits. q_k = q_(k-1) / 10 rounded, so q_k = x w / 10^k with w within k roundings of
//    1. Below 2^64, where whole numbers are exact and rounding keeps the order, q_k >= 10 M gives
//    q_(k+1) >= M, and q_k < 10 (M + 1) keeps q_(k+1) below M + 1 (the gap below 10 (M + 1),
//    divided by ten, is more than half the gap below M + 1). So floor(q_(k+1)) = floor(floor(q_k) /
//    10) there: the digits read back are those of floor(q_j) for the last quotient used, and the
//    first dropped digit, floor(q_(j-1)) mod 10 >= 5, is frac(x / 10^j) >= 1/2. The integer part
//    prints round(x w / 10^j) with w within `count` roundings of 1.
//  - Fraction digits. The magnitude (x itself, or frac(x), which is exact) is scaled by ten K times
//    (K = the leading zeros), nudged by the correction c (m + m c: two roundings, and the nudge
//    only moves up), and the half h = 0.5 / 10^b (10^b exact for b <= 27; one rounding) is added
//    (one rounding). Then b digits come from exact fractional parts multiplied by ten (one rounding
//    each): with d_i the digits and r_b the last remainder, sum d_i 10^(b-i) + r_b = m 10^b w with
//    w within b roundings of 1 (each product's error, below 10 u of a value at most ten times the
//    remainder, is at most 10 u of the scaled magnitude, which is at least a tenth; frac(x) sits
//    under x >= 1), so the digits are floor(m 10^b w). In all: x (1 + c) rounded half up after at
//    most K + b + 4 relative roundings, and an error of the half below (b + 2) u units of the last
//    digit, which is below 10 u of the value. A running value that rounds to exactly 1 is
//    multiplied by ten whole (the loop's `above 1` test keeps it), one unit too many in the next
//    digit; that needs a remainder within 10 u of a tenth, a value before the half within 10 u of a
//    tie, which the margin below covers.
//  - The decade. The integer count stops once a quotient is at most t = 1 - c, the scaling once the
//    scaled value is at least 0.1 - c (each threshold rounded). A value up to (10 c + a few u)
//    below a power of ten, or a few u above it, may take the neighbouring decade: a leading digit
//    0, or one digit fewer.
// Hence, with beta = (count + K + 3 p + 32) u (1 + 2^-16), what the steps print is R(v) for some v in
// [x (1 - beta), x (1 + c') (1 + beta)], c' = c except for the single's row, which adds no nudge,
// and R the exact rounding above; R keeps the order, so where both ends give the same N, that N is
// the printed one. And the decade is x's own where [x (1 - beta)(1 - 2u), x (1 + beta)(1 + 2u) /
// (1 - 10 c)] holds no power of ten.
//
// In whole numbers. y = x / 10^pos is held as floor(y) and its fraction in units of 2^-64 (rounded
// down, with a flag for whether anything was dropped), Y = y 2^64: exactly from a power of five
// where one fits 64 bits, otherwise from a 128-bit power of ten, whose error below 2^-125 of y is
// one more rounding u for the bound (then Y only rounds down, and y lies below Y + 1 units times
// 1 + 2^-125). With Yb = floor(y) + 1, B = |e| + 3 p + 33 (one more with the tabled power) >=
// count + K + 3 p + 32 and Bm = B + B / 2^16 + 1 >= B (1 + 2^-16):
//  - low end: floor(y (1 - beta) + 1/2) = N when frac(y + 1/2) >= Yb Bm units;
//  - high end: y (1 + c')(1 + beta) = y + y (c' + beta + c' beta) < N + 1/2 when frac(y + 1/2) plus
//    Yb (C' + Bm + Bm / 2^15 + 1) units stays below 1, C' = c' 2^64 rounded up (c' beta <= Bm 2^-15
//    units as c' < 2^-22);
//  - decade, below: y (1 - beta)(1 - 2u) >= 10^(W-1) when Y - 10^(W-1) 2^64 >= Yb (Bm + 3);
//  - decade, above: (1 + beta)(1 + 2u) / (1 - 10 c) <= 1 + beta + 3u + 12c for c <= 2^-22, so
//    y times it stays below 10^W when 10^W 2^64 - Y (rounded up) > Yb (2 Bm + 4 + 12 C), C = c 2^64
//    rounded up.
// Every product stays within 128 bits: Yb < 10^19 + 1, Bm < 2^17, C < 2^42.
//
// The flags. This way raises none; the steps raise inexact, and never more for the values taken
// here (normal values; no step overflows, divides by zero or meets an invalid operand, and every
// value the steps make is normal or zero). The program's mode masks inexact, and nothing reads the
// sticky masked flags: the fault classification looks at the status word only for faults of an
// unmasked exception, and the software unit delivers only flags that trap.
#pragma once

#include <climits>
#include <cstdint>

#include "extended/extended.h"
#include "extended/extended_fields.h"
#include "conversions/exact_digits_available.h"
#include "conversions/real_type_params.h"
#include "conversions/wide_powers_of_ten.h"

namespace conversions::exact_digits {

// Whether a normal magnitude lies so far below 10^-f that the fixed layout's scaling, which stops
// after f + 1 products by ten still below 0.1 - c, certainly stops so: x < 2^(exponent + 1) <=
// 2^(-4 (f + 1) - 1) < 10^-(f + 1) / 2 (as 2^4 > 10), and f + 1 roundings and the correction move
// that by far less than the factor 1 / (2 (1 - 10 c)) it would take to reach 0.1 - c.
constexpr bool BelowEveryDecimal(extended::ExtendedBits magnitude, std::int32_t f) {
  return (magnitude.significand >> 63) != 0 && extended::biased_exponent(magnitude) != 0 &&
         extended::unbiased_exponent(magnitude) + 1 <= -4 * (f + 1) - 1;
}

}  // namespace conversions::exact_digits


namespace conversions::exact_digits {

#if CERCHIO_EXACT_DIGITS
using uint128 = unsigned __int128;

// The largest power of five and of ten used: 5^27 < 2^63, 10^19 < 2^64.
inline constexpr std::int32_t kMostFives = 27;
inline constexpr std::int32_t kMostDigits = 19;

struct Powers {
  std::uint64_t five[kMostFives + 1];
  std::uint64_t ten[kMostDigits + 1];
};
constexpr Powers MakePowers() {
  Powers p{};
  p.five[0] = 1;
  for (int i = 1; i <= kMostFives; ++i) p.five[i] = p.five[i - 1] * 5;
  p.ten[0] = 1;
  for (int i = 1; i <= kMostDigits; ++i) p.ten[i] = p.ten[i - 1] * 10;
  return p;
}
inline constexpr Powers kPowers = MakePowers();

// y = x / 10^pos: its whole part, its fraction in units of 2^-64 rounded down, and whether that
// fraction is exact.
struct Scaled {
  std::uint64_t whole = 0;
  std::uint64_t fraction = 0;
  bool exact = true;
  constexpr uint128 units() const { return uint128{whole} << 64 | fraction; }
};

// x = significand 2^(exponent - 63), normal, and pos <= 0: y exactly, from a power of five. False
// where y's whole part leaves 64 bits, pos is above 0, or the power of five leaves 64 bits.
constexpr bool Scale(std::uint64_t significand, std::int32_t exponent, std::int32_t pos, Scaled& y) {
  if (pos <= 0) {
    // y = significand 5^k 2^(exponent - 63 + k), k = -pos: the product fits 127 bits.
    const std::int32_t k = -pos;
    if (k > kMostFives) return false;
    const uint128 product = uint128{significand} * kPowers.five[k];
    const std::int32_t shift = exponent - 63 + k;
    if (shift >= 0) {
      if (shift >= 64 || (product >> (64 - shift)) != 0) return false;
      y = {static_cast<std::uint64_t>(product << shift), 0, true};
      return true;
    }
    const std::int32_t right = -shift;
    if (right >= 128 || (product >> right) >> 64 != 0) return false;
    const uint128 below = product & ((uint128{1} << right) - 1);
    y.whole = static_cast<std::uint64_t>(product >> right);
    if (right <= 64) {
      y.fraction = static_cast<std::uint64_t>(below << (64 - right));
      y.exact = true;
    } else {
      y.fraction = static_cast<std::uint64_t>(below >> (right - 64));
      y.exact = (below & ((uint128{1} << (right - 64)) - 1)) == 0;
    }
    return true;
  }
  // A division by a power of five would leave y's fraction inexact all the same, and costs more
  // than the product by a 128-bit power of ten.
  return false;
}

// y from the 128-bit powers of ten (wide_powers_of_ten.h), where the powers of five run out: y
// rounded down to a unit of 2^-64 and never exact, and below the true y by less than 2^-125 of it
// besides (the power's error and the product's cut), which one more rounding in the bound covers.
constexpr bool ScaleByTable(std::uint64_t significand, std::int32_t exponent, std::int32_t pos, Scaled& y) {
  if (pos > wide_powers::kWidestPower || pos < -wide_powers::kWidestPower) return false;
  const wide_powers::WidePower& t = wide_powers::kWidePowers.power[wide_powers::kWidestPower - pos];
  // significand * t.significand in three words; y 2^64 is that times 2^(exponent + t.exponent - 126).
  const uint128 low = uint128{significand} * static_cast<std::uint64_t>(t.significand);
  const uint128 high = uint128{significand} * static_cast<std::uint64_t>(t.significand >> 64) + (low >> 64);
  const std::int32_t shift = 126 - exponent - t.exponent;
  if (shift < 64 || shift >= 192) return false;
  const uint128 units = shift == 64 ? high : high >> (shift - 64);
  y = {static_cast<std::uint64_t>(units >> 64), static_cast<std::uint64_t>(units), false};
  return true;
}

// c 2^64 rounded up, for a correction c below 2^-22.
constexpr std::uint64_t UnitsRoundedUp(extended::ExtendedBits c) {
  const std::int32_t shift = -(extended::unbiased_exponent(c) + 1);
  const std::uint64_t down = c.significand >> shift;
  return (c.significand & ((std::uint64_t{1} << shift) - 1)) != 0 ? down + 1 : down;
}

// The bound's terms, in units of 2^-64 of y per unit of Yb (see above).
struct Bound {
  std::uint64_t below;         // Bm
  std::uint64_t above;         // C' + Bm + Bm / 2^15 + 1
  std::uint64_t decade_below;  // Bm + 3
  std::uint64_t decade_above;  // 2 Bm + 4 + 12 C
};

constexpr Bound BoundFor(std::int32_t decade, std::int32_t budget, const treal_params& params, bool nudged,
                         bool tabled) {
  const auto b = static_cast<std::uint64_t>((decade < 0 ? -decade : decade) + 3 * budget + 33 + (tabled ? 1 : 0));
  const std::uint64_t bm = b + (b >> 16) + 1;
  const std::uint64_t c = UnitsRoundedUp(params.correction);
  return {bm, (nudged ? c : 0) + bm + (bm >> 15) + 1, bm + 3, 2 * bm + 4 + 12 * c};
}

// N, if the bound leaves one answer and y has exactly `digits` whole digits for every value the
// steps could stand for: 0 otherwise (N is at least 10^(digits - 1) >= 1 where it is certain).
constexpr std::uint64_t CertainRounding(const Scaled& y, std::int32_t digits, const Bound& bound) {
  const uint128 value = y.units();
  const uint128 value_up = value + (y.exact ? 0 : 1);
  const uint128 above_value = uint128{y.whole} + 1;
  const uint128 lowest = uint128{kPowers.ten[digits - 1]} << 64;
  const uint128 ceiling = uint128{kPowers.ten[digits]} << 64;
  if (value < lowest || value - lowest < above_value * bound.decade_below) return 0;
  if (value_up >= ceiling || ceiling - value_up <= above_value * bound.decade_above) return 0;
  const uint128 rounded = value + (uint128{1} << 63);
  const auto fraction = static_cast<std::uint64_t>(rounded);
  if (fraction < above_value * bound.below) return 0;
  const uint128 fraction_up = uint128{fraction} + (y.exact ? 0 : 1);
  if (fraction_up + above_value * bound.above >= uint128{1} << 64) return 0;
  return static_cast<std::uint64_t>(rounded >> 64);
}

// The digits the steps write: N (10^count after a carry into the guard digit), `count` of them,
// the leading one standing for 10^exponent.
struct Digits {
  std::uint64_t n = 0;
  std::int32_t count = 0;
  std::int32_t exponent = 0;
};

// For a positive normal magnitude with the budget and decimals as the preparation leaves them (f
// negative for the scientific layout); false where only the steps can tell.
template <class BoundOf>
constexpr bool DigitsOf(extended::ExtendedBits magnitude, std::int32_t budget, std::int32_t f, Digits& out,
                        BoundOf bound_of) {
  if ((magnitude.significand >> 63) == 0) return false;
  const std::int32_t exponent = extended::unbiased_exponent(magnitude);
  if (exponent < -1250 || exponent > 1250) return false;
  // log10(2) from below, 78913 / 2^18: the decade of 2^exponent, or one below it.
  std::int32_t decade = static_cast<std::int32_t>((std::int64_t{exponent} * 78913) >> 18);
  Scaled y;
  bool tabled = false;
  std::int32_t scaled_at = INT32_MIN;  // the pos y was made for: a new decade often keeps it
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::int32_t p = decade >= 18 && budget > 17 ? 17 : budget;
    const std::int32_t last = decade + 1 - p;
    const std::int32_t pos = f < 0 || last > -f ? last : -f;
    const std::int32_t count = decade + 1 - pos;
    if (count < 1 || count > kMostDigits) return false;
    if (pos != scaled_at) {
      tabled = !Scale(magnitude.significand, exponent, pos, y);
      if (tabled && !ScaleByTable(magnitude.significand, exponent, pos, y)) return false;
      scaled_at = pos;
    }
    if (y.whole < kPowers.ten[count - 1]) {
      --decade;
      continue;
    }
    if (y.whole >= kPowers.ten[count]) {
      ++decade;
      continue;
    }
    const std::uint64_t n = CertainRounding(y, count, bound_of(decade, p, tabled));
    if (n == 0) return false;
    out = {n, count, decade};
    return true;
  }
  return false;
}
#endif

}  // namespace conversions::exact_digits

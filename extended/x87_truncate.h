// Whole-number steps on the x87 that the conversions build their digits from. They hold in every
// rounding mode and leave the control word untouched: loading a word around a frndint costs far
// more than the few additions below, and the conversions truncate several times per digit.
#pragma once

#include <cstdint>

namespace extended {

// The whole number `rounded`, or the one below it where `rounded` lies above x: a rounding to a
// neighbouring whole number turned into a truncation. The step goes either way at random, so it is
// a conditional move rather than a branch; `rounded - 1` is exact (rounded is a whole number of at
// most 2^63) and is worked out beside the comparison, off the path from x to the result.
[[gnu::always_inline]] inline long double x87_step_down_above(long double rounded, long double x) {
  const long double down = rounded - 1.0L;
  asm("fucomi %1, %0\n\tfcmovnbe %2, %0" : "+t"(rounded) : "u"(x), "f"(down) : "cc");
  return rounded;
}

// Below 2^63, adding 2^63 leaves no fraction bits in the 64-bit significand, so the sum is the
// magnitude rounded to a neighbouring whole number in whatever direction the mode says, and
// subtracting 2^63 again is exact. Needs the 64-bit precision the whole program runs in.
inline constexpr long double kNoFractionBits = 9223372036854775808.0L;  // 2^63

// x truncated toward zero. From 2^63 on a value is already whole. Signs come from comparisons, not
// from the sign bit, which costs as much to read as all the rest.
[[gnu::always_inline]] inline long double x87_trunc(long double x) {
  const long double magnitude = __builtin_fabsl(x);
  // Zeros keep their sign, and a NaN stays what it is.
  if (!(magnitude < kNoFractionBits) || magnitude == 0.0L) return x;
  const long double rounded = (magnitude + kNoFractionBits) - kNoFractionBits;
  // fabs: rounding down makes 2^63 - 2^63 a negative zero, and the sign comes from x alone.
  const long double whole = __builtin_fabsl(x87_step_down_above(rounded, magnitude));
  return x < 0.0L ? -whole : whole;
}

// x87_trunc(x) for 0 <= x < 2^63 when rounding to nearest, as the conversions do: the same value
// and the same flag (inexact where x has a fraction) without the sign's handling, for the digit
// steps, whose values are never negative. A zero gives 2^63 - 2^63, which is +0 in that mode.
[[gnu::always_inline]] inline long double x87_trunc_nonnegative(long double x) {
  return x87_step_down_above((x + kNoFractionBits) - kNoFractionBits, x);
}

// The fractional part with the sign of x; exact, as x and its truncation share the exponent range.
[[gnu::always_inline]] inline long double x87_frac(long double x) { return x - x87_trunc(x); }

// A whole number that the caller knows lies within 32 bits, as an integer. fistp of a whole
// number is exact in any rounding mode, so no control word change is needed (a plain cast would
// make the compiler switch the word around its own fistp).
[[gnu::always_inline]] inline std::int32_t x87_whole_to_int32(long double whole) {
  std::int32_t result;
  asm("fistpl %0" : "=m"(result) : "t"(whole) : "st");
  return result;
}

}  // namespace extended

// Whole-number steps on the x87 that the conversions build their digits from. They hold in every
// rounding mode and leave the control word as they found it: the program runs with exceptions
// unmasked, so the word is changed for exactly one instruction and put back at once.
#pragma once

#include <cstdint>

namespace console {

// x truncated toward zero. The control word is saved, loaded with its rounding field set to
// "toward zero" (OR 0x0F00 also keeps the 64-bit precision), used for the one frndint and restored.
[[gnu::always_inline]] inline long double x87_trunc(long double x) {
  std::uint16_t saved;
  asm volatile("fnstcw %0" : "=m"(saved));
  const std::uint16_t toward_zero = static_cast<std::uint16_t>(saved | 0x0F00);
  asm volatile(
      "fldcw %1\n\t"
      "frndint\n\t"
      "fldcw %2"
      : "+t"(x)
      : "m"(toward_zero), "m"(saved));
  return x;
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

}  // namespace console

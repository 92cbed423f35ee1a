// The exact products and quotients of two significands (bit 63 set), as the inline operations and
// the general routines both compute them: in the two words that the rounding step takes.
#pragma once

#include <cstdint>

#include "extended/soft_extended_rounding.h"
#include "extended/wide_unsigned.h"

namespace extended::soft_detail {

// a * b, moved up one place when it leads at bit 126 rather than 127: `top` is 1 when it led at 127.
// The branch this becomes follows the operands' leading digits, which in the conversions' chains
// of multiplications by ten repeat in a short cycle that the processor learns.
struct Product {
  std::uint64_t high;
  std::uint64_t low;
  int top;
};
[[gnu::always_inline]] constexpr Product significand_product(std::uint64_t a, std::uint64_t b) {
  const uint128 p = uint128{a} * b;
  const auto high = static_cast<std::uint64_t>(p >> 64);
  const auto low = static_cast<std::uint64_t>(p);
  const bool top = (high >> 63) != 0;
  return {top ? high : 2 * high + (low >> 63), top ? low : 2 * low, top};
}

// n / d to 64 bits (bit 63 set), by one 128-by-64 division of n moved up 63 places, or 64 when n < d
// (`shifted`). Below the quotient's last bit lies r / d: the rounding compares r with d - r, which
// is 2r with d. As a word (for the rare roundings at another place) it is kept only as far as any
// rounding can tell: zero, under one half, exactly one half, or over it.
struct Quotient {
  Exact significand;
  bool shifted;
};
[[gnu::always_inline]] inline Quotient significand_quotient(std::uint64_t n, std::uint64_t d) {
  const bool shifted = n < d;
  std::uint64_t r;
  const std::uint64_t q = divide_wide(uint128{n} << (shifted ? 64 : 63), d, r);
  // With flags rather than a branch: the remainder is as good as random. Below one half 2r - d is
  // not zero; from one half on, r is not.
  unsigned long long twice_less_d;
  const bool below_half = __builtin_sub_overflow(r, d - r, &twice_less_d);
  const std::uint64_t low =
      std::uint64_t{!below_half} << 63 | static_cast<std::uint64_t>((r != 0) & (twice_less_d != 0));
  return {{q, low, r, d - r}, shifted};
}

}  // namespace extended::soft_detail

// 128-bit unsigned helpers for the software extended arithmetic: an exact product or quotient of
// two 64-bit significands fits, with room for the bits that decide a rounding.
#pragma once

#include <cstdint>

namespace extended {

using uint128 = unsigned __int128;

constexpr int leading_zeros64(std::uint64_t x) { return x == 0 ? 64 : __builtin_clzll(x); }

constexpr int leading_zeros128(uint128 x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  return high != 0 ? __builtin_clzll(high) : 64 + leading_zeros64(static_cast<std::uint64_t>(x));
}

// n / d and its remainder, for n / d below 2^64 (the high half of n below d). A processor that
// divides 128 by 64 bits in one instruction has a header of its own, wide_divide_<processor>.h,
// which the build names; elsewhere the compiler's 128-bit division does it.
#if defined(CERCHIO_WIDE_DIVIDE_HEADER)
#include CERCHIO_WIDE_DIVIDE_HEADER
#else
inline std::uint64_t divide_wide(uint128 n, std::uint64_t d, std::uint64_t& remainder) {
  const auto quotient = static_cast<std::uint64_t>(n / d);
  remainder = static_cast<std::uint64_t>(n - uint128{quotient} * d);
  return quotient;
}
#endif

// x shifted right with every dropped bit folded into bit 0, so that a later rounding still sees
// that something lay below.
constexpr uint128 shift_right_sticky(uint128 x, int shift) {
  if (shift <= 0) return x;
  if (shift >= 128) return x != 0 ? 1 : 0;
  const bool lost = (x & ((uint128{1} << shift) - 1)) != 0;
  return (x >> shift) | static_cast<uint128>(lost);
}

}  // namespace extended

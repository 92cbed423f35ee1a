// Powers of ten for the conversions. They are built, never looked up, so that every digit follows
// from the same chain of roundings on every machine.
#pragma once

#include <cstdint>
#include <limits>

#include "extended/extended.h"

namespace conversions {

// The extended format's largest decimal exponent: its largest finite value is about 1.19e4932.
inline constexpr std::int64_t kLargestDecimalExponent = std::numeric_limits<long double>::max_exponent10;
static_assert(kLargestDecimalExponent == 4932);

// 10^4933 is the first power beyond the extended range; past it every product stays infinite.
inline constexpr std::int64_t kFirstOverflowingPowerOfTen = kLargestDecimalExponent + 1;

// 10^n for n >= 0: 1 multiplied by 10 n times, rounded after each product, each product stored.
// Exponents beyond the first overflowing one stop there: the result is the same overflow (the trap,
// or an infinity when overflow is masked), reached in bounded time for an exponent of any size.
template <class Real>
[[gnu::always_inline]] inline Real power_of_ten(std::int64_t n) {
  if (n > kFirstOverflowingPowerOfTen) n = kFirstOverflowingPowerOfTen;
  const Real ten = extended::real_whole<Real>(10);
  Real power = extended::real_whole<Real>(1);
  for (std::int64_t i = 0; i < n; ++i) power = extended::settle_in_memory(power * ten);
  return power;
}

// The same products for a power that the caller knows stays far inside the range (a digit budget
// of at most a few dozen): nothing can trap, so the products stay in registers.
template <class Real>
[[gnu::always_inline]] inline Real small_power_of_ten(std::int32_t n) {
  const Real ten = extended::real_whole<Real>(10);
  Real power = extended::real_whole<Real>(1);
  for (std::int32_t i = 0; i < n; ++i) power = power * ten;
  return power;
}

}  // namespace conversions

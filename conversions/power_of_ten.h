// Powers of ten for the conversions: 10^n is the n-th product of the chain 1, 10, 100, ..., each
// product rounded to the extended format, so that every digit follows from the same roundings on
// every machine. The products come from the table the compiler built by running that chain; what
// a call would observe of the chain besides its value, its exception flags, is raised here.
#pragma once

#include <cstdint>

#include "extended/extended.h"
#include "conversions/power_of_ten_table.h"

namespace conversions {

// 10^n for n >= 0. The chain's flags: none up to 10^27; inexact from 10^28 on, raised by making
// the chain's first rounded product again; and for n at or beyond the first overflowing power, the
// overflow of that product, made from the largest tabled one and stored at once, so that it traps
// here or, masked, gives the infinity that every longer chain keeps.
template <class Real>
[[gnu::always_inline]] inline Real power_of_ten(std::int64_t n) {
  using extended::settle_in_memory;
  if (n < kFirstInexactPowerOfTen) return tabled_power_of_ten<Real>(static_cast<std::int32_t>(n));
  const Real ten = extended::real_whole<Real>(10);
  // The operand goes through memory so that the compiler cannot fold the product away.
  settle_in_memory(settle_in_memory(tabled_power_of_ten<Real>(kFirstInexactPowerOfTen - 1)) * ten);
  if (n < kFirstOverflowingPowerOfTen) return tabled_power_of_ten<Real>(static_cast<std::int32_t>(n));
  return settle_in_memory(tabled_power_of_ten<Real>(kFirstOverflowingPowerOfTen - 1) * ten);
}

}  // namespace conversions

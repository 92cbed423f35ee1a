// The products of the chain that defines the conversions' powers of ten: 1, then each product the
// one before times 10, rounded to the extended format to nearest. They do not depend on any input,
// so the compiler works them out once, running that chain, and the conversions look them up.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

#include "extended/extended.h"

namespace conversions {

// The extended format's largest decimal exponent: its largest finite value is about 1.19e4932.
inline constexpr std::int32_t kLargestDecimalExponent = std::numeric_limits<long double>::max_exponent10;
static_assert(kLargestDecimalExponent == 4932);

// 10^4933 is the first product beyond the extended range; the table holds every one below it.
inline constexpr std::int32_t kFirstOverflowingPowerOfTen = kLargestDecimalExponent + 1;

// Products up to 10^27 are exact (5^27 fits the 64-bit significand, 5^28 does not); from 10^28 on
// every chain has rounded at least once.
inline constexpr std::int32_t kFirstInexactPowerOfTen = 28;

// The fields in two arrays: a pair in one struct would be padded to 16 bytes.
struct PowerOfTenTable {
  std::uint64_t significand[kFirstOverflowingPowerOfTen];
  std::uint16_t sign_exponent[kFirstOverflowingPowerOfTen];
};

// The chain in `Real`, each product made by `times_ten`.
template <class Real, class TimesTen>
constexpr PowerOfTenTable Chain(TimesTen times_ten) {
  PowerOfTenTable table{};
  Real power = extended::real_whole<Real>(1);
  for (std::int32_t n = 0;; ++n) {
    const extended::ExtendedBits bits = extended::real_bits(power);
    table.significand[n] = bits.significand;
    table.sign_exponent[n] = bits.sign_exponent;
    if (n + 1 == kFirstOverflowingPowerOfTen) return table;
    power = times_ten(power);
  }
}

#if CERCHIO_HAS_SOFT_EXTENDED
// The chain in the software extended type, whose products are the x87's bit for bit.
constexpr PowerOfTenTable SoftExtendedChain() {
  return Chain<extended::SoftExtended>([](extended::SoftExtended power) {
    std::uint8_t flags = 0;
    return extended::soft_multiply(power, extended::soft_from_int32(10), flags);
  });
}
#endif

#if CERCHIO_HAS_X87
// The chain in the compiler's own arithmetic for the target's long double, the same 80-bit format
// rounded the same way. For 32-bit targets, which lack the 128-bit integers of the software type.
constexpr PowerOfTenTable LongDoubleChain() {
  return Chain<long double>([](long double power) { return power * 10; });
}
#endif

extern const PowerOfTenTable kPowersOfTen;

#if CERCHIO_HAS_X87
// The first products again as long doubles, for the x87: a value in memory is loaded as it
// stands, where one put together from the table's two fields goes through a store that the x87's
// load cannot take straight over (a stall of a dozen cycles). The double's range and more.
inline constexpr std::int32_t kPowersAsValues = 400;
struct LongDoublePowers {
  long double value[kPowersAsValues];
};
// Put together from the fields of the chain that the table holds, whichever arithmetic ran it, so
// that both forms hold the very same products.
constexpr LongDoublePowers LongDoublePowerValues(const PowerOfTenTable& chain) {
  LongDoublePowers powers{};
  for (std::int32_t n = 0; n < kPowersAsValues; ++n) {
    powers.value[n] = extended::real_from_bits<long double>({chain.sign_exponent[n], chain.significand[n]});
  }
  return powers;
}
extern const LongDoublePowers kLongDoublePowers;
#endif

// 10^n from the table, for 0 <= n < kFirstOverflowingPowerOfTen: no arithmetic, no flag.
template <class Real>
[[gnu::always_inline]] inline Real tabled_power_of_ten(std::int32_t n) {
#if CERCHIO_HAS_X87
  if constexpr (std::is_same_v<Real, long double>) {
    if (n < kPowersAsValues) return kLongDoublePowers.value[n];
  }
#endif
  return extended::real_from_bits<Real>({kPowersOfTen.sign_exponent[n], kPowersOfTen.significand[n]});
}

}  // namespace conversions

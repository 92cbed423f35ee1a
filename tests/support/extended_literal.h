// A long double literal as the program's Extended value. On x86 they are the same type; where
// long double is the 128-bit format (64-bit ARM), it has the same exponent range and bias, and its
// significand is rounded to nearest at 64 bits, which leaves every value exact in 64 bits alone.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

#include "extended/extended.h"

namespace test_support {

// The ends of the extended range, written so that they are exact in either long double.
inline constexpr long double kExtendedMax = 0xF.FFFFFFFFFFFFFFFp+16380L;
inline constexpr long double kExtendedDenormMin = 0x1p-16445L;

#if CERCHIO_HAS_X87
static_assert(kExtendedMax == std::numeric_limits<long double>::max());
static_assert(kExtendedDenormMin == std::numeric_limits<long double>::denorm_min());
inline extended::Extended AsExtended(long double x) { return x; }
#else
static_assert(sizeof(long double) == 16, "long double is expected to be the 128-bit format here");
inline extended::Extended AsExtended(long double x) {
  unsigned __int128 bits;
  std::memcpy(&bits, &x, sizeof bits);
  const auto sign_exponent = static_cast<std::uint16_t>(bits >> 112);
  const unsigned __int128 fraction = bits & ((static_cast<unsigned __int128>(1) << 112) - 1);
  const std::uint16_t exponent = sign_exponent & 0x7FFF;
  // Below 2^-16382 both formats are denormal with the same weight per exponent: 0.fraction.
  const std::uint64_t integer_bit = exponent == 0 ? 0 : std::uint64_t{1} << 63;
  // The integer bit and 112 fraction bits, cut to 63: round to nearest, ties to even.
  std::uint64_t significand = integer_bit | static_cast<std::uint64_t>(fraction >> 49);
  const unsigned __int128 rest = fraction & ((static_cast<unsigned __int128>(1) << 49) - 1);
  const unsigned __int128 half = static_cast<unsigned __int128>(1) << 48;
  std::uint16_t se = sign_exponent;
  if (rest > half || (rest == half && (significand & 1) != 0)) {
    if (++significand == 0) {
      significand = std::uint64_t{1} << 63;
      ++se;
    }
  }
  // A denormal that rounds up into the integer bit is the smallest normal.
  if (exponent == 0 && (significand >> 63) != 0) se = static_cast<std::uint16_t>(se | 1);
  return extended::SoftExtended::from_bits(se, significand);
}
#endif

}  // namespace test_support

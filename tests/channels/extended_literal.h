// A long double literal as the program's Extended value. On x86 they are the same type; where
// long double is the 128-bit format (64-bit ARM), it has the same exponent range, and its
// significand is rounded to nearest at 64 bits, which leaves every value exact in 64 bits alone.
#pragma once

#include <cstdint>
#include <cstring>

#include "console/extended.h"

namespace test_support {

#if CERCHIO_HAS_X87
inline console::Extended AsExtended(long double x) { return x; }
#else
static_assert(sizeof(long double) == 16, "long double is expected to be the 128-bit format here");
inline console::Extended AsExtended(long double x) {
  unsigned __int128 bits;
  std::memcpy(&bits, &x, sizeof bits);
  const auto sign_exponent = static_cast<std::uint16_t>(bits >> 112);
  const unsigned __int128 fraction = bits & ((static_cast<unsigned __int128>(1) << 112) - 1);
  const std::uint16_t exponent = sign_exponent & 0x7FFF;
  if (exponent == 0) return console::SoftExtended::zero((sign_exponent & 0x8000) != 0);  // only zeros here
  // 1.fraction with 112 fraction bits, cut to 63: round to nearest, ties to even.
  std::uint64_t significand = (std::uint64_t{1} << 63) | static_cast<std::uint64_t>(fraction >> 49);
  const unsigned __int128 rest = fraction & ((static_cast<unsigned __int128>(1) << 49) - 1);
  const unsigned __int128 half = static_cast<unsigned __int128>(1) << 48;
  std::uint16_t se = sign_exponent;
  if (rest > half || (rest == half && (significand & 1) != 0)) {
    if (++significand == 0) {
      significand = std::uint64_t{1} << 63;
      ++se;
    }
  }
  return console::SoftExtended::from_bits(se, significand);
}
#endif

}  // namespace test_support

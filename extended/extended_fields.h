// The fields of an extended value, decoded in one place: the sign bit, the 15-bit exponent with its
// bias, and the significand with its explicit integer bit.
#pragma once

#include <cstdint>

#include "extended/extended.h"

namespace extended {

inline constexpr std::int32_t kExponentBias = 16383;
inline constexpr std::uint16_t kExponentMask = 0x7FFF;  // all ones: an infinity or a NaN
inline constexpr std::uint16_t kSignBit = 0x8000;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

constexpr std::int32_t biased_exponent(ExtendedBits bits) { return bits.sign_exponent & kExponentMask; }
// value = significand 2^(unbiased_exponent - 63) for a normal value.
constexpr std::int32_t unbiased_exponent(ExtendedBits bits) { return biased_exponent(bits) - kExponentBias; }
constexpr bool sign_bit(ExtendedBits bits) { return (bits.sign_exponent & kSignBit) != 0; }
// The fields of 2^exponent (times 1 + fraction / 2^63 for a significand other than the integer bit).
constexpr ExtendedBits bits_of_power_of_two(std::int32_t exponent, std::uint64_t significand = kIntegerBit) {
  return {static_cast<std::uint16_t>(exponent + kExponentBias), significand};
}

}  // namespace extended

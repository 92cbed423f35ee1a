// The row of parameters that a real's storage format selects for str_real.
#pragma once

#include <cstdint>

#include "extended/extended.h"
#include "conversions/real_text.h"

namespace conversions {

struct treal_params {
  std::int32_t default_width;  // the width that kDefaultWidth stands for; a full scientific text
  std::int32_t min_width;      // the narrowest scientific field
  std::int32_t exp_width;      // "E", the sign and exp_width - 2 digits at least
  extended::ExtendedBits correction;     // relative nudge that keeps decimal ties from rounding down

  // The starting digit budget: the most significant digits worked out for the format.
  constexpr std::int32_t significant_digits() const { return default_width - exp_width - 2; }
};

// The corrections: each format's machine epsilon, the gap between 1 and the next value (2^-23,
// 2^-52, 2^-63), written to 11 significant digits and stored as the extended value nearest to that
// decimal. That is a hair off the power of two, deliberately: the printed digits follow from the
// exact value. Each is given by its bits, so that no compiler's own decimal conversion (or a wider
// long double) stands between the decimal and the value.
inline constexpr extended::ExtendedBits kSingleEpsilon{0x3FE7, 0xFFFFFFFFF8CB535A};    // 1.1920928955E-07; 2^-23 = 1.1920928955078125E-07
inline constexpr extended::ExtendedBits kDoubleEpsilon{0x3FCB, 0x800000000C4D485B};    // 2.2204460493E-16; 2^-52 = 2.220446049250313E-16
inline constexpr extended::ExtendedBits kExtendedEpsilon{0x3FC0, 0x800000000759A1CE};  // 1.0842021725E-19; 2^-63 = 1.0842021724855044E-19

inline constexpr treal_params kRealTypeParams[] = {
    {16, 8, 4, kSingleEpsilon},     // single
    {22, 9, 5, kDoubleEpsilon},     // double
    {25, 10, 6, kExtendedEpsilon},  // extended
    {23, 10, 6, kDoubleEpsilon},
    {25, 10, 0, kExtendedEpsilon},
    {25, 10, 6, kExtendedEpsilon},
};

constexpr const treal_params& real_type_params(treal_type type) {
  return kRealTypeParams[static_cast<std::uint8_t>(type)];
}

}  // namespace conversions

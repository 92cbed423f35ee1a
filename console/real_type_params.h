// The row of parameters that a real's storage format selects for str_real.
#pragma once

#include <cstdint>

#include "console/real_text.h"

namespace console {

struct treal_params {
  std::int32_t default_width;  // the width that kDefaultWidth stands for; a full scientific text
  std::int32_t min_width;      // the narrowest scientific field
  std::int32_t exp_width;      // "E", the sign and exp_width - 2 digits at least
  long double correction;      // relative nudge that keeps decimal ties from rounding down

  // The starting digit budget: the most significant digits worked out for the format.
  constexpr std::int32_t significant_digits() const { return default_width - exp_width - 2; }
};

// The corrections: each format's machine epsilon, the gap between 1 and the next value (2^-23,
// 2^-52, 2^-63), written to 11 significant digits and stored as the extended value nearest to that
// decimal (hence the L suffix). That is a hair off the power of two, deliberately: the printed
// digits follow from the exact value, so the decimals stay as written.
inline constexpr long double kSingleEpsilon = 1.1920928955E-07L;    // 2^-23 = 1.1920928955078125E-07
inline constexpr long double kDoubleEpsilon = 2.2204460493E-16L;    // 2^-52 = 2.220446049250313E-16
inline constexpr long double kExtendedEpsilon = 1.0842021725E-19L;  // 2^-63 = 1.0842021724855044E-19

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

}  // namespace console

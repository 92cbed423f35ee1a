// The row of parameters that a real's storage format selects for str_real.
#pragma once

#include <cstdint>

#include "console/extended.h"
#include "console/real_text.h"

namespace console {

struct treal_params {
  std::int32_t default_width;  // the width that kDefaultWidth stands for; a full scientific text
  std::int32_t min_width;      // the narrowest scientific field
  std::int32_t exp_width;      // "E", the sign and exp_width - 2 digits at least
  ExtendedBits correction;     // relative nudge that keeps decimal ties from rounding down

  // The starting digit budget: the most significant digits worked out for the format.
  constexpr std::int32_t significant_digits() const { return default_width - exp_width - 2; }
};

// Each correction is the extended value nearest to the decimal in its comment, given by its bits so
// that no compiler's own decimal conversion (or a wider long double) stands between them: close to
// a power of two, and deliberately not one.
inline constexpr ExtendedBits kCorrectionSingle{0x3FE7, 0xFFFFFFFFF8CB535A};    // 1.1920928955E-07
inline constexpr ExtendedBits kCorrectionDouble{0x3FCB, 0x800000000C4D485B};    // 2.2204460493E-16
inline constexpr ExtendedBits kCorrectionExtended{0x3FC0, 0x800000000759A1CE};  // 1.0842021725E-19

inline constexpr treal_params kRealTypeParams[] = {
    {16, 8, 4, kCorrectionSingle},
    {22, 9, 5, kCorrectionDouble},
    {25, 10, 6, kCorrectionExtended},
    {23, 10, 6, kCorrectionDouble},
    {25, 10, 0, kCorrectionExtended},
    {25, 10, 6, kCorrectionExtended},
};

constexpr const treal_params& real_type_params(treal_type type) {
  return kRealTypeParams[static_cast<std::uint8_t>(type)];
}

}  // namespace console

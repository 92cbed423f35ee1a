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

// Each correction is the extended value nearest to the decimal written here (hence the L suffix):
// close to a power of two, and deliberately not one.
inline constexpr treal_params kRealTypeParams[] = {
    {16, 8, 4, 1.1920928955E-07L},   // single
    {22, 9, 5, 2.2204460493E-16L},   // double
    {25, 10, 6, 1.0842021725E-19L},  // extended
    {23, 10, 6, 2.2204460493E-16L},
    {25, 10, 0, 1.0842021725E-19L},
    {25, 10, 6, 1.0842021725E-19L},
};

constexpr const treal_params& real_type_params(treal_type type) {
  return kRealTypeParams[static_cast<std::uint8_t>(type)];
}

}  // namespace console

// The values and number tokens the conversion benchmarks run on. Every competitor of one
// benchmark family sees the same list, so their times compare call for call.
#pragma once

#include <string>
#include <vector>

#include "fixed_text/short_string.h"

namespace bench {

enum class Magnitudes {
  kAreas,  // what the dialogue prints: areas and perimeters from 0.01 to 10^6
  kLarge,  // 10^15 to 10^300
  kTiny,   // 10^-300 to 10^-15
};

// Doubles spread evenly over the logarithm of the range, from a fixed seed.
const std::vector<double>& Values(Magnitudes set);

// Number tokens as a user types them: radii with a few decimals for kAreas, mantissa and
// exponent for the others. Both forms hold the same characters.
struct Tokens {
  std::vector<std::string> text;
  std::vector<fixed_text::ShortString> short_text;
};
const Tokens& NumberTokens(Magnitudes set);

}  // namespace bench

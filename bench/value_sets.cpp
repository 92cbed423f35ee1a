/*
 * Draws benchmark inputs at random from fixed seeds and keeps them for the whole run. Generate
 * makes powers of ten with random exponents, and MakeTokens prints a separate draw of the same
 * kind as text. The lists are function-local statics: the first call of Values or NumberTokens
 * builds that function's lists for all sets, so it belongs before the timed part.
 */
#include "bench/value_sets.h"

#include <cmath>
#include <cstdio>
#include <random>

namespace bench {
namespace {

constexpr std::size_t kCount = 4096;

struct Range {
  double low_exponent;
  double high_exponent;
};

Range RangeOf(Magnitudes set) {
  switch (set) {
    case Magnitudes::kAreas: return {-2, 6};
    case Magnitudes::kLarge: return {15, 300};
    case Magnitudes::kTiny: return {-300, -15};
  }
  return {0, 0};
}

std::vector<double> Generate(Magnitudes set, std::uint64_t seed) {
  const Range range = RangeOf(set);
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> exponent(range.low_exponent, range.high_exponent);
  std::vector<double> values(kCount);
  // Drawing the exponent, not the value, weights each decade alike: 2.5 gives about 316. A uniform
  // draw up to 10^6 would put nine tenths of the values above 10^5.
  for (double& v : values) v = std::pow(10.0, exponent(random));
  return values;
}

Tokens MakeTokens(Magnitudes set) {
  Tokens tokens;
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> decimals(0, 4);
  // Radii whose areas fall in the dialogue's range: sqrt(0.01 / pi) to sqrt(10^6 / pi).
  const std::vector<double> values = Generate(set, 11);
  for (double v : values) {
    char text[64];
    if (set == Magnitudes::kAreas) {
      // Turns an area into its radius: 314.16 with two decimals gives "10.00". The smallest radii,
      // near 0.056, print as "0" when no decimals are drawn.
      std::snprintf(text, sizeof text, "%.*f", decimals(random), std::sqrt(v / M_PI));
    } else {
      std::snprintf(text, sizeof text, "%.*e", decimals(random) + 2, v);
    }
    tokens.text.emplace_back(text);
    tokens.short_text.emplace_back(std::string_view(text));
  }
  return tokens;
}

}  // namespace

const std::vector<double>& Values(Magnitudes set) {
  static const std::vector<double> areas = Generate(Magnitudes::kAreas, 1);
  static const std::vector<double> large = Generate(Magnitudes::kLarge, 2);
  static const std::vector<double> tiny = Generate(Magnitudes::kTiny, 3);
  switch (set) {
    case Magnitudes::kAreas: return areas;
    case Magnitudes::kLarge: return large;
    case Magnitudes::kTiny: return tiny;
  }
  return areas;
}

const Tokens& NumberTokens(Magnitudes set) {
  static const Tokens areas = MakeTokens(Magnitudes::kAreas);
  static const Tokens large = MakeTokens(Magnitudes::kLarge);
  static const Tokens tiny = MakeTokens(Magnitudes::kTiny);
  switch (set) {
    case Magnitudes::kAreas: return areas;
    case Magnitudes::kLarge: return large;
    case Magnitudes::kTiny: return tiny;
  }
  return areas;
}

}  // namespace bench

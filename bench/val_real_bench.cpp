// Text to real: the program's conversion against strtold and std::from_chars (to a double) on
// the same tokens.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bench/measure.h"
#include "bench/value_sets.h"
#include "conversions/real_text.h"

namespace bench {
namespace {

void ValReal(benchmark::State& state, Magnitudes set) {
  ConvertEach(state, NumberTokens(set).short_text, [](const conversions::ShortString& token) {
    std::int32_t code = 0;
    benchmark::DoNotOptimize(conversions::val_real(token, code));
    benchmark::DoNotOptimize(code);
  });
}

void Strtold(benchmark::State& state, Magnitudes set) {
  ConvertEach(state, NumberTokens(set).text, [](const std::string& token) {
    char* end = nullptr;
    benchmark::DoNotOptimize(std::strtold(token.c_str(), &end));
    benchmark::DoNotOptimize(end);
  });
}

void FromChars(benchmark::State& state, Magnitudes set) {
  ConvertEach(state, NumberTokens(set).text, [](const std::string& token) {
    double value = 0;
    benchmark::DoNotOptimize(std::from_chars(token.data(), token.data() + token.size(), value));
    benchmark::DoNotOptimize(value);
  });
}

// Texts whose power of ten overflows. The powers are looked up, and one at or beyond the first
// overflowing one, 10^4933, is the largest tabled product times ten, so an exponent of any length
// costs what 1e5000 costs. (Overflow is masked in this process: it ends in an infinity or a zero
// instead of a trap.)
void ValRealOverflowing(benchmark::State& state, const char* text) {
  const std::vector<conversions::ShortString> tokens = {conversions::ShortString(text)};
  ConvertEach(state, tokens, [](const conversions::ShortString& token) {
    std::int32_t code = 0;
    benchmark::DoNotOptimize(conversions::val_real(token, code));
    benchmark::DoNotOptimize(code);
  });
}

BENCHMARK_CAPTURE(ValRealOverflowing, 1e5000, "1e5000");
BENCHMARK_CAPTURE(ValRealOverflowing, 1e2147483647, "1e2147483647");
BENCHMARK_CAPTURE(ValRealOverflowing, 1e-99999999999, "1e-99999999999");
BENCHMARK_CAPTURE(ValRealOverflowing, 1e_240_nines,
                  "1e999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
                  "999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
                  "999999999999999999999999999999999999999999999999999999");

CONVERSION_BENCH(ValReal);
CONVERSION_BENCH(Strtold);
CONVERSION_BENCH(FromChars);

}  // namespace
}  // namespace bench

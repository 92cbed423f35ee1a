// Text to real: the program's conversion against strtold and std::from_chars (to a double) on
// the same tokens.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>

#include "bench/measure.h"
#include "bench/value_sets.h"
#include "console/real_text.h"

namespace bench {
namespace {

void ValReal(benchmark::State& state, Magnitudes set) {
  ConvertEach(state, NumberTokens(set).short_text, [](const console::ShortString& token) {
    std::int32_t code = 0;
    benchmark::DoNotOptimize(console::val_real(token, code));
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

CONVERSION_BENCH(ValReal);
CONVERSION_BENCH(Strtold);
CONVERSION_BENCH(FromChars);

}  // namespace
}  // namespace bench

// Real to text: the program's conversion against the C library and the C++ library on the same
// values, in the dialogue's fixed layout (width 6, 3 decimals) and in the scientific layout.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "bench/measure.h"
#include "bench/value_sets.h"
#include "conversions/real_text.h"

namespace bench {
namespace {

using conversions::treal_type;

void StrRealFixed(benchmark::State& state, Magnitudes set) {
  ConvertEach(state, Values(set), [](double v) {
    conversions::ShortString text = conversions::str_real(6, 3, v, treal_type::double_);
    benchmark::DoNotOptimize(text);
  });
}

void SnprintfFixed(benchmark::State& state, Magnitudes set) {
  ConvertEach(state, Values(set), [](double v) {
    char text[400];
    benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%6.3f", v));
    benchmark::ClobberMemory();
  });
}

void ToCharsFixed(benchmark::State& state, Magnitudes set) {
  ConvertEach(state, Values(set), [](double v) {
    char text[400];
    benchmark::DoNotOptimize(std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 3));
    benchmark::ClobberMemory();
  });
}

// The scientific layout at the double's full budget: 15 significant digits, as " d.ddd...E+ddd".
void StrRealScientific(benchmark::State& state, Magnitudes set) {
  ConvertEach(state, Values(set), [](double v) {
    conversions::ShortString text = conversions::str_real(conversions::kDefaultWidth, -1, v, treal_type::double_);
    benchmark::DoNotOptimize(text);
  });
}

void SnprintfScientific(benchmark::State& state, Magnitudes set) {
  ConvertEach(state, Values(set), [](double v) {
    char text[64];
    benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.14E", v));
    benchmark::ClobberMemory();
  });
}

void ToCharsScientific(benchmark::State& state, Magnitudes set) {
  ConvertEach(state, Values(set), [](double v) {
    char text[64];
    benchmark::DoNotOptimize(std::to_chars(text, text + sizeof text, v, std::chars_format::scientific, 14));
    benchmark::ClobberMemory();
  });
}

// The dialogue's call at growing field widths. The text holds at most 255 characters, so every
// width from 255 on must cost the same.
void StrRealWidth(benchmark::State& state) {
  const auto width = static_cast<std::int32_t>(state.range(0));
  ConvertEach(state, Values(Magnitudes::kAreas), [width](double v) {
    conversions::ShortString text = conversions::str_real(width, 3, v, treal_type::double_);
    benchmark::DoNotOptimize(text);
  });
}

BENCHMARK(StrRealWidth)->Arg(6)->Arg(255)->Arg(256)->Arg(65535)->Arg(2147483647);

CONVERSION_BENCH(StrRealFixed);
CONVERSION_BENCH(SnprintfFixed);
CONVERSION_BENCH(ToCharsFixed);
CONVERSION_BENCH(StrRealScientific);
CONVERSION_BENCH(SnprintfScientific);
CONVERSION_BENCH(ToCharsScientific);

}  // namespace
}  // namespace bench

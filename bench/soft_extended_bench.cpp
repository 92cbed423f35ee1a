// The conversions computed in the software extended type against the same code on the x87, on the
// same values and tokens: what a processor without an x87 pays, measured where both run.
#include <benchmark/benchmark.h>

#include "bench/measure.h"
#include "bench/value_sets.h"
#include "conversions/real_text.h"
#include "extended/soft_extended.h"

namespace bench {
namespace {

using extended::SoftExtended;
using conversions::treal_type;

// Has no general definition, so a further Real type needs its own specialisation.
template <class Real>
Real from_double(double v);
template <>
long double from_double<long double>(double v) {
  return v;
}
template <>
SoftExtended from_double<SoftExtended>(double v) {
  // The conversion must have somewhere to put its exception flags; they are discarded here, as
  // only the time matters.
  std::uint8_t flags = 0;
  return extended::soft_from_double(v, flags);
}

// The widening from double happens inside the timed call, so its cost counts in both variants.
// Passing double_ for either Real keeps the requested format the same, leaving the arithmetic as
// the difference.
template <class Real>
void StrRealFixedIn(benchmark::State& state, Magnitudes set) {
  ConvertEach(state, Values(set), [](double v) {
    conversions::ShortString text = conversions::str_real_in<Real>(6, 3, from_double<Real>(v), treal_type::double_);
    benchmark::DoNotOptimize(text);
  });
}

// A decimals argument of -1 with the default width selects the scientific layout instead of the
// fixed one.
template <class Real>
void StrRealScientificIn(benchmark::State& state, Magnitudes set) {
  ConvertEach(state, Values(set), [](double v) {
    conversions::ShortString text =
        conversions::str_real_in<Real>(conversions::kDefaultWidth, -1, from_double<Real>(v), treal_type::double_);
    benchmark::DoNotOptimize(text);
  });
}

template <class Real>
void ValRealIn(benchmark::State& state, Magnitudes set) {
  ConvertEach(state, NumberTokens(set).short_text, [](const conversions::ShortString& token) {
    std::int32_t code = 0;
    benchmark::DoNotOptimize(conversions::val_real_in<Real>(token, code));
    // Consuming the code as well as the value keeps the compiler from dropping the work that
    // produces it.
    benchmark::DoNotOptimize(code);
  });
}

// Plain named wrappers, because the benchmark macros paste the function's name into identifiers,
// which a name with template arguments would break.
void StrRealFixedX87(benchmark::State& state, Magnitudes set) { StrRealFixedIn<long double>(state, set); }
void StrRealFixedSoft(benchmark::State& state, Magnitudes set) { StrRealFixedIn<SoftExtended>(state, set); }
void StrRealScientificX87(benchmark::State& state, Magnitudes set) { StrRealScientificIn<long double>(state, set); }
void StrRealScientificSoft(benchmark::State& state, Magnitudes set) { StrRealScientificIn<SoftExtended>(state, set); }
void ValRealX87(benchmark::State& state, Magnitudes set) { ValRealIn<long double>(state, set); }
void ValRealSoft(benchmark::State& state, Magnitudes set) { ValRealIn<SoftExtended>(state, set); }

// Each line registers three value sets, so the six make 18 benchmarks, with the x87 and software
// runs of a conversion next to each other.
CONVERSION_BENCH(StrRealFixedX87);
CONVERSION_BENCH(StrRealFixedSoft);
CONVERSION_BENCH(StrRealScientificX87);
CONVERSION_BENCH(StrRealScientificSoft);
CONVERSION_BENCH(ValRealX87);
CONVERSION_BENCH(ValRealSoft);

}  // namespace
}  // namespace bench

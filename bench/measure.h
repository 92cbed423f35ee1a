// The loop every conversion benchmark runs: one conversion per iteration, cycling through a value
// list, with the heap allocations made inside the loop reported per call.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "tests/allocation_count/allocation_count.h"

namespace bench {

template <typename Item, typename Convert>
void ConvertEach(benchmark::State& state, const std::vector<Item>& items, Convert convert) {
  const std::size_t count = items.size();
  std::size_t i = 0;
  const std::uint64_t before = heap::AllocationCount();
  for (auto _ : state) {
    convert(items[i]);
    if (++i == count) i = 0;
  }
  const std::uint64_t allocations = heap::AllocationCount() - before;
  state.counters["allocs/call"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations());
}

}  // namespace bench

// One benchmark per value set for a function taking (state, Magnitudes).
#define CONVERSION_BENCH(function)                        \
  BENCHMARK_CAPTURE(function, areas, Magnitudes::kAreas); \
  BENCHMARK_CAPTURE(function, large, Magnitudes::kLarge); \
  BENCHMARK_CAPTURE(function, tiny, Magnitudes::kTiny)

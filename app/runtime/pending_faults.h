// Faults recorded by the filter (step 2 of the crash path, app/runtime/fault_filter.h) and not yet
// taken off by cerchio_take_fault (step 3). The filter writes them inside a signal handler that
// interrupts the very thread that reads them afterwards, so each is a lock-free atomic. The 8-bit
// error number and the reset flag are each held in a word: the smallest width every processor
// writes atomically without a lock (64-bit RISC-V's atomic instructions work on words and double
// words only).
#pragma once

#include <atomic>
#include <cstdint>

#include "app/runtime/backtrace.h"

namespace app {

inline constexpr int kMaxPendingFaults = 16;
extern std::atomic<CodeAddress> ExceptEIP[kMaxPendingFaults];
extern std::atomic<std::uint32_t> ExceptError[kMaxPendingFaults];
extern std::atomic<std::uint32_t> ResetFPU[kMaxPendingFaults];
extern std::atomic<int> ExceptLevel;
static_assert(std::atomic<CodeAddress>::is_always_lock_free && std::atomic<std::uint32_t>::is_always_lock_free &&
              std::atomic<int>::is_always_lock_free);

}  // namespace app

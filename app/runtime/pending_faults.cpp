/*
 * Zero-initialised storage: the level starts at 0, so no fault is pending at first.
 */
#include "app/runtime/pending_faults.h"

namespace app {

std::atomic<CodeAddress> ExceptEIP[kMaxPendingFaults];
std::atomic<std::uint32_t> ExceptError[kMaxPendingFaults];
std::atomic<std::uint32_t> ResetFPU[kMaxPendingFaults];
std::atomic<int> ExceptLevel{0};

}  // namespace app

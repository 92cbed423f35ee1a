// Processor faults turned into run-time errors: the filter maps the fault to a number and makes
// the faulting thread resume in JumpToHandleErrorFrame, which enters the ordinary stop.
//
// The crash path. The filter runs inside the signal handler: it only reads the fault, records it
// in the fixed arrays below and rewrites the thread's registers, with the platform's
// non-faulting memory copies. The stop runs after the handler has returned, on the faulting
// thread, and writes the report from fixed buffers (the channels, short strings). The one
// exception is the source position of a backtrace line: the lookup may load the debug-information
// library and let it allocate (see platform/linux/dw_library.cpp).
#pragma once

#include <atomic>
#include <cstdint>

#include "app/runtime/backtrace.h"
#include "app/runtime/fault_table.h"
#include "platform/exceptions.h"

namespace app {

// Faults recorded by the filter and not yet taken off by JumpToHandleErrorFrame. The filter writes
// them inside a signal handler that interrupts the very thread that reads them afterwards, so each
// is a lock-free atomic.
inline constexpr int kMaxPendingFaults = 16;
extern std::atomic<CodeAddress> ExceptEIP[kMaxPendingFaults];
extern std::atomic<std::uint8_t> ExceptError[kMaxPendingFaults];
extern std::atomic<bool> ResetFPU[kMaxPendingFaults];
extern std::atomic<int> ExceptLevel;
static_assert(std::atomic<CodeAddress>::is_always_lock_free && std::atomic<std::uint8_t>::is_always_lock_free &&
              std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

// Called by the platform on the faulting thread; returns its disposition. Async-signal-safe.
std::int32_t syswin32_i386_exception_handler(platform::EXCEPTION_POINTERS* info);

// The filter acts only on faults of the thread that runs the dialogue.
void RecordMainThread();

// The software extended unit's trap: enters the stop with the run-time error of the exception's
// row, at the code address of the operation that delivered it. Installed with the filter.
[[noreturn]] void RaiseSoftFloatingPointTrap(std::uint8_t exceptions, const void* address, const void* frame);

void install_exception_handlers();
void remove_exception_handlers();

// Never called: the filter makes the faulting thread resume here.
extern "C" [[noreturn]] void JumpToHandleErrorFrame();

}  // namespace app

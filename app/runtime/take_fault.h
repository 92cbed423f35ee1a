// Step 3 of the crash path (app/runtime/fault_filter.h): after the handler has returned, on the
// faulting thread, the fault is taken off the pending stack and the stop's arguments are made.
#pragma once

#include <cstdint>

#include "app/runtime/backtrace.h"
#include "app/runtime/jump_to_stop.h"

namespace app {

// Takes the top fault off the pending stack, resets the floating-point unit if its row says so,
// and fills `out`. `fault_frame` is the frame pointer as it was at the fault. Called by
// JumpToHandleErrorFrame.
extern "C" void cerchio_take_fault(const Frame* fault_frame, FaultStop* out);

// Enters the stop for a fault of exception `code` at `address`, with the number and reset of its
// row, the report starting from the dialogue's frame on the chain from `frame`: what a fault
// raised by a call, not by a signal, does (the software unit's trap, a WebAssembly trap that the
// embedder enters here).
[[noreturn]] void EnterStopForFault(std::uint32_t code, CodeAddress address, const Frame* frame);

// The software extended unit's trap: enters the stop with the run-time error of the exception's
// row, at the code address of the operation that delivered it; `frame` is the delivering step's
// own (extended/soft_fpu.h). Installed with the filter.
[[noreturn]] void RaiseSoftFloatingPointTrap(std::uint8_t exceptions, const void* address, const void* frame);

}  // namespace app

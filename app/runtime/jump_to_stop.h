// The hand-over from a resumed fault to the stop: JumpToHandleErrorFrame (in assembly, one
// version per calling convention) asks cerchio_take_fault for what to pass, then enters the stop.
#pragma once

#include <cstdint>

#include "app/runtime/backtrace.h"

namespace app {

// What JumpToHandleErrorFrame hands to the stop; its code reads the fields at fixed offsets.
struct FaultStop {
  std::int64_t number;
  CodeAddress address;
  const Frame* frame;
  void (*stop)(std::int32_t, CodeAddress, const Frame*);
};

// Takes the top fault off the pending stack, resets the floating-point unit if its row says so,
// and fills `out`. `fault_frame` is the frame pointer as it was at the fault.
extern "C" void cerchio_take_fault(const Frame* fault_frame, FaultStop* out);

}  // namespace app

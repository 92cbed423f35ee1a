// The hand-over from a resumed fault to the stop: JumpToHandleErrorFrame (in assembly, one
// version per port, in jump_to_stop_<system>_<processor>.cpp) asks cerchio_take_fault for what to
// pass, then enters the stop. The same file gives the stack room the filter leaves for it.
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

// The stack the filter leaves when it makes a thread resume in JumpToHandleErrorFrame.
struct StopEntryRoom {
  // The bytes below the stack pointer that a routine may use without moving it.
  std::uintptr_t red_zone;
  // Where a call leaves its return address on the stack, its size; 0 where it goes in a register.
  std::uintptr_t return_slot;
  // The stack above the return address that the stop's call owns (arguments the entry writes
  // there, home slots); on the reserve stack the return address goes this far below its top, or
  // the stop would write beyond the stack.
  std::uintptr_t argument_room;
};
extern const StopEntryRoom kStopEntryRoom;

}  // namespace app

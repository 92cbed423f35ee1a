// What each processor's part of the fault program gives (fault_program_<processor>.cpp): its
// floating-point mode, and the faults its instructions raise, each by a routine that keeps its
// own frame, so the number of frame lines in a report is known.
#pragma once

#include <span>

namespace fault_program {

// A routine that needs no stack may be built without a frame of its own; asking for its frame
// address makes the compiler keep one.
inline void KeepOwnFrame() { asm volatile("" : : "r"(__builtin_frame_address(0))); }

// Moves the floating-point mode away from the start-up's, keeping the same exceptions trapping.
void LoadProgramMode();
// The exit procedure: writes the mode the stop finds, on the report's channel; nothing where the
// processor has no mode of its own.
void WriteMode();

[[gnu::noinline]] void ReadNullPointer();
// The routine of a fault that the report's own walk, faulting on a broken frame link, does not
// resemble where the processor has one.
extern void (*const kFaultUnlikeTheWalks)();

// A fault raised by the routine the choice (the input's first character) names.
struct Fault {
  char choice;
  void (*raise)();
};
std::span<const Fault> ProcessorFaults();

}  // namespace fault_program

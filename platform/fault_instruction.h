// What the instruction at a fault address is, where only the instruction tells faults apart: a
// question each processor answers for itself (fault_instruction_<processor>.cpp), since only some
// have such instructions. Async-signal-safe: asked in the signal dispatch and in the filter; they
// may change errno.
#pragma once

#include <cstdint>

namespace platform {

// An instruction only the kernel may run, refused by a fault that the system reports like an
// access fault.
bool IsPrivilegedInstructionAt(std::uintptr_t address);

// A prefetch hint whose access faulted: no fault of the program's, and the filter resumes it.
bool IsPrefetchAt(std::uintptr_t address);

}  // namespace platform

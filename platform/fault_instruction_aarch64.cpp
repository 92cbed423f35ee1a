// On 64-bit ARM an instruction the program may not run raises an illegal-instruction fault of its
// own, and a prefetch never faults: no access fault is either.
#if !defined(__aarch64__)
#error "platform/fault_instruction_aarch64.cpp is the 64-bit ARM port's, and this compiler builds for another processor: that processor needs port files of its own (README.md, Adding a processor)"
#endif

#include "platform/fault_instruction.h"

namespace platform {

bool IsPrivilegedInstructionAt(std::uintptr_t) { return false; }

bool IsPrefetchAt(std::uintptr_t) { return false; }

}  // namespace platform

// On s390x a privileged operation raises a fault of its own (SIGILL with ILL_PRVOPC), and a
// prefetch never faults: no access fault is either.
#if !defined(__s390x__)
#error "platform/fault_instruction_s390x.cpp is the s390x port's, and this compiler builds for another processor: that processor needs port files of its own (README.md, Adding a processor)"
#endif

#include "platform/fault_instruction.h"

namespace platform {

bool IsPrivilegedInstructionAt(std::uintptr_t) { return false; }

bool IsPrefetchAt(std::uintptr_t) { return false; }

}  // namespace platform

// On 64-bit RISC-V an instruction the program may not run raises an illegal-instruction fault, and
// a prefetch hint never faults: no access fault is either.
#if !defined(__riscv) || __riscv_xlen != 64
#error "platform/fault_instruction_riscv64.cpp is the 64-bit RISC-V port's, and this compiler builds for another processor: that processor needs port files of its own (README.md, Adding a processor)"
#endif

#include "platform/fault_instruction.h"

namespace platform {

bool IsPrivilegedInstructionAt(std::uintptr_t) { return false; }

bool IsPrefetchAt(std::uintptr_t) { return false; }

}  // namespace platform

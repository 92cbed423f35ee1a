// The rows of the fault suite that the 64-bit RISC-V Linux program raises: its integer division
// by zero gives all ones and raises nothing, and it runs here under qemu.
#if !defined(__riscv) || __riscv_xlen != 64
#error "tests/faults/fault_system_linux_riscv64.cpp is the 64-bit RISC-V port's, and this compiler builds for another processor"
#endif

#include "tests/faults/fault_rows.h"

namespace fault_rows {

extern const System kThisSystem = static_cast<System>(kLinux | kUnderQemu);

}  // namespace fault_rows

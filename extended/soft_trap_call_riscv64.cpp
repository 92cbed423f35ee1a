// On 64-bit RISC-V a call is auipc and jalr, eight bytes, which the linker may relax into one jal
// of four where the target is near. The port's row builds with -mno-relax, so every call keeps
// its eight bytes (measured with riscv64-linux-gnu-objdump: each call of SoftFpuDeliver in the
// program is an auipc ra followed by a jalr ra).
#if !defined(__riscv) || __riscv_xlen != 64
#error "extended/soft_trap_call_riscv64.cpp is the 64-bit RISC-V port's, and this compiler builds for another processor: that processor needs port files of its own (README.md, Adding a processor)"
#endif

#include "extended/soft_trap_call.h"

namespace extended {

extern const int kSoftTrapCallLength = 8;

}  // namespace extended

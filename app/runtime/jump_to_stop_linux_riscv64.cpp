// JumpToHandleErrorFrame on 64-bit RISC-V Linux: entered with the registers of the fault. It takes
// the fault off the pending stack and enters the stop with the frame pointer as it was at the
// fault and the fault address as the stop's return address. LP64 calling convention: arguments in
// a0, a1, a2. The return address lives in ra, not on the stack: the fault address goes there.
#if !defined(__riscv) || __riscv_xlen != 64
#error "app/runtime/jump_to_stop_linux_riscv64.cpp is the 64-bit RISC-V Linux port's, and this compiler builds for another processor or system: that target needs port files of its own (README.md, Adding a processor)"
#endif

#include "app/runtime/jump_to_stop.h"

namespace app {

// No red zone on Linux for RISC-V, and a call leaves no return address on the stack; the
// arguments travel in registers.
extern const StopEntryRoom kStopEntryRoom{0, 0, 0};

static_assert(sizeof(FaultStop) <= 48);

// The stack pointer stays a multiple of 16, as the calling convention wants at every call.
asm(R"(
  .text
  .p2align 2
  .globl JumpToHandleErrorFrame
  .type JumpToHandleErrorFrame, @function
JumpToHandleErrorFrame:
  .cfi_startproc
  addi sp, sp, -48
  .cfi_adjust_cfa_offset 48
  mv a0, s0
  mv a1, sp
  call cerchio_take_fault
  ld a0, 0(sp)
  ld a1, 8(sp)
  ld a2, 16(sp)
  ld t1, 24(sp)
  mv ra, a1
  addi sp, sp, 48
  .cfi_adjust_cfa_offset -48
  jr t1
  .cfi_endproc
  .size JumpToHandleErrorFrame, .-JumpToHandleErrorFrame
)");

}  // namespace app

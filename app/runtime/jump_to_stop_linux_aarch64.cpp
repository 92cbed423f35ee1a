// JumpToHandleErrorFrame on 64-bit ARM Linux: entered with the registers of the fault. It takes
// the fault off the pending stack and enters the stop with the frame pointer as it was at the
// fault and the fault address as the stop's return address. AAPCS64: arguments in x0, x1, x2. The
// return address lives in the link register, not on the stack: the fault address goes there.
#if !defined(__aarch64__) || defined(_WIN32)
#error "app/runtime/jump_to_stop_linux_aarch64.cpp is the 64-bit ARM Linux port's, and this compiler builds for another processor or system: that target needs port files of its own (README.md, Adding a processor)"
#endif

#include <cstddef>

#include "app/runtime/fault_filter.h"
#include "app/runtime/jump_to_stop.h"

namespace app {

// No red zone on Linux for 64-bit ARM, and a call leaves no return address on the stack; the
// arguments travel in registers.
extern const StopEntryRoom kStopEntryRoom{0, 0, 0};

static_assert(offsetof(FaultStop, number) == 0 && offsetof(FaultStop, address) == 8 &&
              offsetof(FaultStop, frame) == 16 && offsetof(FaultStop, stop) == 24 && sizeof(FaultStop) <= 48);

asm(R"(
  .text
  .p2align 4
  .globl JumpToHandleErrorFrame
  .type JumpToHandleErrorFrame, %function
JumpToHandleErrorFrame:
  .cfi_startproc
  sub sp, sp, #48
  .cfi_adjust_cfa_offset 48
  mov x0, x29
  mov x1, sp
  bl cerchio_take_fault
  ldr x0, [sp]
  ldr x1, [sp, #8]
  ldr x2, [sp, #16]
  ldr x16, [sp, #24]
  mov x30, x1
  add sp, sp, #48
  .cfi_adjust_cfa_offset -48
  br x16
  .cfi_endproc
  .size JumpToHandleErrorFrame, .-JumpToHandleErrorFrame
)");

}  // namespace app

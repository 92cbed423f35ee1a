// JumpToHandleErrorFrame on s390x Linux: entered with the registers of the fault. It takes the
// fault off the pending stack and enters the stop with the frame pointer as it was at the fault
// and the fault address as the stop's return address. The s390x ELF ABI: arguments in r2, r3, r4,
// the return address in r14, and a routine saves its caller's registers in the 160 bytes above
// the stack pointer it is entered with (the register save area), which its caller provides.
#if !defined(__s390x__)
#error "app/runtime/jump_to_stop_linux_s390x.cpp is the s390x Linux port's, and this compiler builds for another processor or system: that target needs port files of its own (README.md, Adding a processor)"
#endif

#include "app/runtime/jump_to_stop.h"

namespace app {

// No red zone and no return address on the stack; but the routine entered at the stack pointer
// the filter gives saves registers in the 160 bytes above it, which must not be the fault's own
// frame: the filter leaves them, on the reserve stack too.
extern const StopEntryRoom kStopEntryRoom{160, 0, 160};

static_assert(sizeof(FaultStop) <= 48);

// The frame: 160 bytes of register save area for cerchio_take_fault, then the FaultStop. The
// frame pointer register r11 goes to cerchio_take_fault as it was at the fault.
asm(R"(
  .text
  .p2align 3
  .globl JumpToHandleErrorFrame
  .type JumpToHandleErrorFrame, @function
JumpToHandleErrorFrame:
  .cfi_startproc
  lay %r15, -208(%r15)
  .cfi_adjust_cfa_offset 208
  lgr %r2, %r11
  la %r3, 160(%r15)
  brasl %r14, cerchio_take_fault
  lg %r2, 160(%r15)
  lg %r3, 168(%r15)
  lg %r4, 176(%r15)
  lg %r1, 184(%r15)
  lgr %r14, %r3
  lay %r15, 208(%r15)
  .cfi_adjust_cfa_offset -208
  br %r1
  .cfi_endproc
  .size JumpToHandleErrorFrame, .-JumpToHandleErrorFrame
)");

}  // namespace app

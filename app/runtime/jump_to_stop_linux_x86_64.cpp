// JumpToHandleErrorFrame on x86-64 Linux: entered with the registers of the fault and the fault
// address as return address on top of the stack. It takes the fault off the pending stack and
// enters the stop with the frame pointer as it was at the fault, the fault address still standing
// as the stop's return address. System V: arguments in rdi, rsi, rdx.
#if !defined(__x86_64__) || defined(_WIN32)
#error "app/runtime/jump_to_stop_linux_x86_64.cpp is the x86-64 Linux port's, and this compiler builds for another processor or system: that target needs port files of its own (README.md, Adding a processor)"
#endif

#include <cstddef>

#include "app/runtime/fault_filter.h"
#include "app/runtime/jump_to_stop.h"

namespace app {

// The red zone of the System V ABI, and the return address a call pushes; the arguments travel
// in registers alone.
extern const StopEntryRoom kStopEntryRoom{128, sizeof(std::uintptr_t), 0};

static_assert(offsetof(FaultStop, number) == 0 && offsetof(FaultStop, address) == 8 &&
              offsetof(FaultStop, frame) == 16 && offsetof(FaultStop, stop) == 24 && sizeof(FaultStop) <= 40);

asm(R"(
  .text
  .p2align 4
  .globl JumpToHandleErrorFrame
  .type JumpToHandleErrorFrame, @function
JumpToHandleErrorFrame:
  .cfi_startproc
  sub $40, %rsp
  .cfi_adjust_cfa_offset 40
  mov %rbp, %rdi
  mov %rsp, %rsi
  call cerchio_take_fault
  mov (%rsp), %edi
  mov 8(%rsp), %rsi
  mov 16(%rsp), %rdx
  mov 24(%rsp), %rax
  add $40, %rsp
  .cfi_adjust_cfa_offset -40
  jmp *%rax
  .cfi_endproc
  .size JumpToHandleErrorFrame, .-JumpToHandleErrorFrame
)");

}  // namespace app

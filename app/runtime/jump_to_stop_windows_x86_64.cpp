// JumpToHandleErrorFrame on Windows x64: entered with the registers of the fault and the fault
// address as return address on top of the stack. It takes the fault off the pending stack and
// enters the stop with the frame pointer as it was at the fault, the fault address still standing
// as the stop's return address. Arguments in rcx, rdx, r8, with 32 bytes of home space above the
// return address for every call. The stop's home space lies in the room the filter left above the
// fault address it pushed.
#if !defined(__x86_64__) || !defined(_WIN32)
#error "app/runtime/jump_to_stop_windows_x86_64.cpp is the Windows x64 port's, and this compiler builds for another processor or system: that target needs port files of its own (README.md, Adding a processor)"
#endif

#include <cstddef>

#include "app/runtime/fault_filter.h"
#include "app/runtime/jump_to_stop.h"

namespace app {

// Below the stack pointer the same 128 bytes as on Linux are left alone, the return address is
// pushed, and the stop's call owns the home slots of its four register arguments.
extern const StopEntryRoom kStopEntryRoom{128, sizeof(std::uintptr_t), 32};

static_assert(offsetof(FaultStop, number) == 0 && offsetof(FaultStop, address) == 8 &&
              offsetof(FaultStop, frame) == 16 && offsetof(FaultStop, stop) == 24 && sizeof(FaultStop) <= 40);

asm(R"(
  .text
  .p2align 4
  .globl JumpToHandleErrorFrame
  .def JumpToHandleErrorFrame; .scl 2; .type 32; .endef
JumpToHandleErrorFrame:
  sub $72, %rsp
  mov %rbp, %rcx
  lea 32(%rsp), %rdx
  call cerchio_take_fault
  mov 32(%rsp), %ecx
  mov 40(%rsp), %rdx
  mov 48(%rsp), %r8
  mov 56(%rsp), %rax
  add $72, %rsp
  jmp *%rax
)");

}  // namespace app

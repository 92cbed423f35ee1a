// JumpToHandleErrorFrame in a 32-bit Windows process: entered with the registers of the fault and
// the fault address as return address on top of the stack. It takes the fault off the pending
// stack and enters the stop with the frame pointer as it was at the fault, the fault address
// still standing as the stop's return address. cdecl: arguments on the stack above the return
// address, symbols with a leading underscore. The three arguments are written into the room the
// filter left above the fault address it pushed.
#if !defined(__i386__) || !defined(_WIN32)
#error "app/runtime/jump_to_stop_windows_i686.cpp is the 32-bit Windows port's, and this compiler builds for another processor or system: that target needs port files of its own (README.md, Adding a processor)"
#endif

#include <cstddef>

#include "app/runtime/fault_filter.h"
#include "app/runtime/jump_to_stop.h"

namespace app {

// The stop's three arguments, 12 bytes rounded to keep the alignment, above the pushed return
// address; below the stack pointer the same 128 bytes as elsewhere are left alone.
extern const StopEntryRoom kStopEntryRoom{128, sizeof(std::uintptr_t), 16};

static_assert(offsetof(FaultStop, number) == 0 && offsetof(FaultStop, address) == 8 &&
              offsetof(FaultStop, frame) == 12 && offsetof(FaultStop, stop) == 16 && sizeof(FaultStop) <= 24);

asm(R"(
  .text
  .p2align 4
  .globl _JumpToHandleErrorFrame
  .def _JumpToHandleErrorFrame; .scl 2; .type 32; .endef
_JumpToHandleErrorFrame:
  sub $40, %esp
  lea 16(%esp), %eax
  mov %eax, 4(%esp)
  mov %ebp, (%esp)
  call _cerchio_take_fault
  mov 16(%esp), %eax
  mov 24(%esp), %ecx
  mov 28(%esp), %edx
  mov 32(%esp), %esi
  add $40, %esp
  mov %eax, 4(%esp)
  mov %ecx, 8(%esp)
  mov %edx, 12(%esp)
  jmp *%esi
)");

}  // namespace app

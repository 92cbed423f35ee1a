// JumpToHandleErrorFrame: entered with the registers of the fault and the fault address as
// return address on top of the stack. It takes the fault off the pending stack and enters the
// stop with the frame pointer as it was at the fault, the fault address still standing as the
// stop's return address. The arguments go where each calling convention wants them.
#include <cstddef>

#include "app/runtime/fault_filter.h"
#include "app/runtime/jump_to_stop.h"

namespace app {

#if defined(__x86_64__) && !defined(_WIN32)

static_assert(offsetof(FaultStop, number) == 0 && offsetof(FaultStop, address) == 8 &&
              offsetof(FaultStop, frame) == 16 && offsetof(FaultStop, stop) == 24 && sizeof(FaultStop) <= 40);

// System V: arguments in rdi, rsi, rdx.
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

#elif defined(__x86_64__) && defined(_WIN32)

static_assert(offsetof(FaultStop, number) == 0 && offsetof(FaultStop, address) == 8 &&
              offsetof(FaultStop, frame) == 16 && offsetof(FaultStop, stop) == 24 && sizeof(FaultStop) <= 40);

// Windows x64: arguments in rcx, rdx, r8, with 32 bytes of home space above the return
// address for every call. The stop's home space lies in the room the filter left above the
// fault address it pushed.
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

#elif defined(__i386__) && defined(_WIN32)

static_assert(offsetof(FaultStop, number) == 0 && offsetof(FaultStop, address) == 8 &&
              offsetof(FaultStop, frame) == 12 && offsetof(FaultStop, stop) == 16 && sizeof(FaultStop) <= 24);

// 32-bit cdecl: arguments on the stack above the return address, symbols with a leading
// underscore. The three arguments are written into the room the filter left above the fault
// address it pushed.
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

#elif defined(__aarch64__)

static_assert(offsetof(FaultStop, number) == 0 && offsetof(FaultStop, address) == 8 &&
              offsetof(FaultStop, frame) == 16 && offsetof(FaultStop, stop) == 24 && sizeof(FaultStop) <= 48);

// AAPCS64: arguments in x0, x1, x2. The return address lives in the link register, not on the
// stack: the fault address goes there.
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

#elif defined(__wasm__)

// WebAssembly has no thread context to rewrite: a trap reaches the embedder, which enters the
// stop through cerchio_wasm_trap (app/runtime/embedder_frames.cpp). Nothing resumes here.
extern "C" void JumpToHandleErrorFrame() { __builtin_trap(); }

#else
#error "no JumpToHandleErrorFrame for this processor and system"
#endif

}  // namespace app

// The switch to the main stack on 64-bit RISC-V: sp to the top, a null frame pointer in s0, and the
// return address the call leaves in ra, which the entry saves just below its frame pointer.
#if !defined(__riscv) || __riscv_xlen != 64
#error "platform/linux/main_stack_entry_linux_riscv64.cpp is the 64-bit RISC-V port's, and this compiler builds for another processor: that processor needs port files of its own (README.md, Adding a processor)"
#endif

#include "platform/linux/main_stack_entry.h"

#include "platform/linux/address_sanitizer.h"

namespace platform {

void EnterMainStack(std::uintptr_t top, void (*entry)()) {
#ifdef CERCHIO_ASAN
  asm volatile(
      "mv sp, %0\n\t"
      "mv s0, zero\n\t"
      "mv s1, %1\n\t"
      "mv a0, zero\n\t"
      "mv a1, zero\n\t"
      "mv a2, zero\n\t"
      "call __sanitizer_finish_switch_fiber\n\t"
      "jalr s1\n\t"
      "unimp"
      :
      : "r"(top), "r"(entry)
      : "memory", "a0", "a1", "a2", "s1", "ra");
#else
  asm volatile(
      "mv sp, %0\n\t"
      "mv s0, zero\n\t"
      "jalr %1\n\t"
      "unimp"
      :
      : "r"(top), "r"(entry)
      : "memory");
#endif
  __builtin_unreachable();
}

}  // namespace platform

// The switch to the main stack on 64-bit ARM: sp to the top, a null frame record link in x29,
// and the return address the call leaves in the link register, which the entry saves in its own
// frame record.
#if !defined(__aarch64__)
#error "platform/linux/main_stack_entry_linux_aarch64.cpp is the 64-bit ARM port's, and this compiler builds for another processor: that processor needs port files of its own (README.md, Adding a processor)"
#endif

#include "platform/linux/main_stack_entry.h"

#include "platform/linux/address_sanitizer.h"

namespace platform {

void EnterMainStack(std::uintptr_t top, void (*entry)()) {
#ifdef CERCHIO_ASAN
  asm volatile(
      "mov sp, %0\n\t"
      "mov x29, xzr\n\t"
      "mov x19, %1\n\t"
      "mov x0, xzr\n\t"
      "mov x1, xzr\n\t"
      "mov x2, xzr\n\t"
      "bl __sanitizer_finish_switch_fiber\n\t"
      "blr x19\n\t"
      "brk #0"
      :
      : "r"(top), "r"(entry)
      : "memory", "x0", "x1", "x2", "x19", "x30");
#else
  asm volatile(
      "mov sp, %0\n\t"
      "mov x29, xzr\n\t"
      "blr %1\n\t"
      "brk #0"
      :
      : "r"(top), "r"(entry)
      : "memory");
#endif
  __builtin_unreachable();
}

}  // namespace platform

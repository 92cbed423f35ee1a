// The switch to the main stack on s390x: the entry saves its caller's registers, the return
// address among them, in the 160 bytes above the stack pointer it is entered with, so those are
// left below the top; their first word, the back chain, is null, and so is the frame pointer r11.
// The "a" constraints keep r0 out, which as a base or branch register means none.
#if !defined(__s390x__)
#error "platform/linux/main_stack_entry_linux_s390x.cpp is the s390x port's, and this compiler builds for another processor: that processor needs port files of its own (README.md, Adding a processor)"
#endif

#include "platform/linux/main_stack_entry.h"

#include "platform/linux/address_sanitizer.h"

namespace platform {

void EnterMainStack(std::uintptr_t top, void (*entry)()) {
#ifdef CERCHIO_ASAN
  asm volatile(
      "lay %%r15, -160(%0)\n\t"
      "lghi %%r11, 0\n\t"
      "stg %%r11, 0(%%r15)\n\t"
      "lgr %%r10, %1\n\t"
      "lghi %%r2, 0\n\t"
      "lghi %%r3, 0\n\t"
      "lghi %%r4, 0\n\t"
      "brasl %%r14, __sanitizer_finish_switch_fiber\n\t"
      "basr %%r14, %%r10\n\t"
      ".short 0"
      :
      : "a"(top), "a"(entry)
      : "memory", "r2", "r3", "r4", "r10", "r14");
#else
  asm volatile(
      "lay %%r15, -160(%0)\n\t"
      "lghi %%r11, 0\n\t"
      "stg %%r11, 0(%%r15)\n\t"
      "basr %%r14, %1\n\t"
      ".short 0"
      :
      : "a"(top), "a"(entry)
      : "memory");
#endif
  __builtin_unreachable();
}

}  // namespace platform

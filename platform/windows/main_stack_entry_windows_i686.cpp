// The entry's call in a 32-bit Windows process: a null ebp, and no arguments.
#if !defined(__i386__) || !defined(_WIN32)
#error "platform/windows/main_stack_entry_windows_i686.cpp is the 32-bit Windows port's, and this compiler builds for another processor or system: that target needs port files of its own (README.md, Adding a processor)"
#endif

#include "platform/windows/main_stack_entry.h"

namespace platform {

void EnterMainStack(void (*entry)()) {
  asm volatile(
      "xor %%ebp, %%ebp\n\t"
      "call *%0\n\t"
      "ud2"
      :
      : "r"(entry)
      : "memory");
  __builtin_unreachable();
}

}  // namespace platform

// The entry's call on Windows x64: a null rbp, and the 32 bytes of home space every call owns.
#if !defined(__x86_64__) || !defined(_WIN32)
#error "platform/windows/main_stack_entry_windows_x86_64.cpp is the Windows x64 port's, and this compiler builds for another processor or system: that target needs port files of its own (README.md, Adding a processor)"
#endif

#include "platform/windows/main_stack_entry.h"

namespace platform {

void EnterMainStack(void (*entry)()) {
  asm volatile(
      "xor %%ebp, %%ebp\n\t"
      "sub $32, %%rsp\n\t"
      "call *%0\n\t"
      "ud2"
      :
      : "r"(entry)
      : "memory");
  __builtin_unreachable();
}

}  // namespace platform

// The switch to the main stack on x86-64: rsp to the top, a null rbp, and a call.
#if !defined(__x86_64__)
#error "platform/linux/main_stack_entry_linux_x86_64.cpp is the x86-64 port's, and this compiler builds for another processor: that processor needs port files of its own (README.md, Adding a processor)"
#endif

#include "platform/linux/main_stack_entry.h"

#include "platform/linux/address_sanitizer.h"

namespace platform {

void EnterMainStack(std::uintptr_t top, void (*entry)()) {
#ifdef CERCHIO_ASAN
  asm volatile(
      "mov %0, %%rsp\n\t"
      "xor %%ebp, %%ebp\n\t"
      "mov %1, %%r12\n\t"
      "xor %%edi, %%edi\n\t"
      "xor %%esi, %%esi\n\t"
      "xor %%edx, %%edx\n\t"
      "call __sanitizer_finish_switch_fiber\n\t"
      "call *%%r12\n\t"
      "ud2"
      :
      : "r"(top), "r"(entry)
      : "memory", "r12");
#else
  asm volatile(
      "mov %0, %%rsp\n\t"
      "xor %%ebp, %%ebp\n\t"
      "call *%1\n\t"
      "ud2"
      :
      : "r"(top), "r"(entry)
      : "memory");
#endif
  __builtin_unreachable();
}

}  // namespace platform

// The stack selector and the x87's pending exceptions, the same on both x86 processors.
#if (!defined(__x86_64__) && !defined(__i386__)) || !defined(_WIN32)
#error "platform/windows/processor_state_windows_x86.cpp is the Windows x86 ports', and this compiler builds for another processor or system: that target needs port files of its own (README.md, Adding a processor)"
#endif

#include "platform/windows/processor_state.h"

#include <cstdint>

namespace platform::windows {

ThreadId CurrentStackSegment() {
  std::uint16_t selector = 0;
  asm volatile("mov %%ss, %0" : "=r"(selector));
  return selector;
}

void ClearPendingX87Exceptions() { asm volatile("fnclex"); }

}  // namespace platform::windows

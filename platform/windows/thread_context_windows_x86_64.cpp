// The faulting thread's registers in a 64-bit Windows process: Rip, Rsp and Rbp.
#if !defined(__x86_64__) || !defined(_WIN32)
#error "platform/windows/thread_context_windows_x86_64.cpp is the Windows x64 port's, and this compiler builds for another processor or system: that target needs port files of its own (README.md, Adding a processor)"
#endif

#include "platform/windows/thread_context.h"

namespace platform::windows {

platform::CONTEXT ReadContext(const ::CONTEXT& native, ThreadId thread) {
  return {native.Rip, native.Rsp, native.Rbp, thread};
}

void WriteContext(::CONTEXT& native, const platform::CONTEXT& ctx) {
  native.Rip = ctx.code_address;
  native.Rsp = ctx.stack_pointer;
  native.Rbp = ctx.frame_pointer;
}

}  // namespace platform::windows

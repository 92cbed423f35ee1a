// The faulting thread's registers in a 32-bit Windows process: Eip, Esp and Ebp.
#if !defined(__i386__) || !defined(_WIN32)
#error "platform/windows/thread_context_windows_i686.cpp is the 32-bit Windows port's, and this compiler builds for another processor or system: that target needs port files of its own (README.md, Adding a processor)"
#endif

#include "platform/windows/thread_context.h"

namespace platform::windows {

platform::CONTEXT ReadContext(const ::CONTEXT& native, ThreadId thread) {
  return {native.Eip, native.Esp, native.Ebp, thread};
}

void WriteContext(::CONTEXT& native, const platform::CONTEXT& ctx) {
  native.Eip = static_cast<DWORD>(ctx.code_address);
  native.Esp = static_cast<DWORD>(ctx.stack_pointer);
  native.Ebp = static_cast<DWORD>(ctx.frame_pointer);
}

}  // namespace platform::windows

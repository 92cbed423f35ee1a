// The registers of a faulting thread, between the system's CONTEXT of each processor and the
// interface's (thread_context_windows_<processor>.cpp): the system names them for the processor
// (Rip or Eip, and so on), the interface for what they hold.
#pragma once

#include "platform/windows/win32.h"

namespace platform::windows {

platform::CONTEXT ReadContext(const ::CONTEXT& native, ThreadId thread);

// Every register but the three resumes as it was at the fault.
void WriteContext(::CONTEXT& native, const platform::CONTEXT& ctx);

}  // namespace platform::windows

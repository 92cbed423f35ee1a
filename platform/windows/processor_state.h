// What the Windows dispatch asks of the processor itself (processor_state_windows_<processor>.cpp).
#pragma once

#include "platform/exception_dispatch.h"

namespace platform::windows {

// The stack segment register of the running thread. Every thread of a process shares it, so the
// filter's test, which compares it with the one recorded at the start, admits a fault of any
// thread of the process, not only the main thread's.
ThreadId CurrentStackSegment();

// An unmasked x87 exception is still pending in the unit while the dispatch runs: the next
// waiting x87 instruction, ours or the compiler's (on i686 every double, every 64-bit atomic),
// would raise it again inside the filter, and again, until the stack is gone. So the unit's
// exceptions are cleared before anything else; the thread's own state, the saved one in the
// context, keeps them, and the stop resets the unit as the first thing it does once the thread
// resumes. Clearing the live unit is sound under Windows and under Wine alike: the saved state
// is what the thread resumes with, never the live one, which the filter owns until it returns.
// tests/windows/filter_path_x87.sh reads both executables and fails on any waiting x87
// instruction before this clear.
void ClearPendingX87Exceptions();

}  // namespace platform::windows

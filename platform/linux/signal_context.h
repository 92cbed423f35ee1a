// The registers of an interrupted thread, between the signal frame of each processor and the
// CONTEXT the filter sees. Each port reads and writes its processor's own
// (signal_context_linux_<processor>.cpp). All three are async-signal-safe.
#pragma once

#include <ucontext.h>

#include "platform/exception_dispatch.h"

namespace platform {

CONTEXT ReadContext(const ucontext_t* uc, ThreadId thread);

// Every register but the three resumes as it was at the fault.
void WriteContext(ucontext_t* uc, const CONTEXT& ctx);

// The x87 status word at the fault, which tells apart floating-point faults that the signal
// reports alike. A processor without an x87 raises no floating-point trap at all: 0 there.
unsigned FloatingPointStatus(const ucontext_t* uc);

}  // namespace platform

// How a fault signal becomes the exception code the filter receives: one table of rules over the
// signal and its si_code and, where those do not tell faults apart, the x87 status word, the
// instruction at the fault or the data address of the fault.
#pragma once

#include <signal.h>
#include <ucontext.h>

#include <cstdint>

#include "platform/main_stack.h"

namespace platform {

// The code of the first rule that matches. A fault whose data address lies in the guard page
// below `main_stack` is a stack overflow. Async-signal-safe.
std::uint32_t ExceptionCodeFor(int sig, const siginfo_t& si, const ucontext_t& uc, const StackBounds& main_stack);

}  // namespace platform

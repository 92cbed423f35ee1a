// How a run ends: the stop on a run-time error, the end-of-run sequence and the report.
#pragma once

#include <cstdint>

#include "app/runtime/backtrace.h"

namespace app {

extern std::uint16_t ErrorCode;
extern CodeAddress ErrorAddr;
extern const Frame* ErrorBase;
extern std::int32_t operatingsystem_result;

// Ends the run with a run-time error if the last channel operation failed. The report names the
// statement that called it through its own frame's return address and link, so it stays a routine
// of its own under any optimisation, link-time included: never inlined and, with GCC, never split,
// cloned or merged with another either.
#if defined(__clang__)
[[gnu::noinline]] void IOCheck();
#else
[[gnu::noipa]] void IOCheck();
#endif

[[noreturn]] void HandleErrorFrame(std::int32_t errno_, const Frame* frame);
[[noreturn]] void HandleErrorAddrFrame(std::int32_t errno_, CodeAddress addr, const Frame* frame);
[[noreturn]] void Halt(std::int32_t code);
[[noreturn]] void do_exit();
void InternalExit();
[[noreturn]] void System_exit();

// An undo step of the start-up, run once by the end-of-run sequence (the backtrace formatter
// registers the closing of the program file here).
using ExitProc = void (*)();
void AddExitProc(ExitProc proc);

}  // namespace app

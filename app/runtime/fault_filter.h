// The crash path: how a processor fault, or a failed check, ends the run with a report. This is
// the one statement of what runs at each step and what each step may call; the files named are
// the steps, in the order they run.
//
// Before main (whatever the entry):
//   platform/linux/module.cpp, platform/windows/module.cpp: record the loaded files (where each
//   is mapped, the program's own path), so that the report never asks the loader at a fault.
// At the start (app/entry.cpp): install_exception_handlers sets up the dispatch's own stack
//   and the reserve stack (platform/*/exception_dispatch.cpp) and installs the filter;
//   RecordMainThread.
//
// 1. In the handler, on the faulting thread, on the dispatch's own stack:
//    - the dispatch (platform/linux/exception_dispatch.cpp Dispatch, or Windows' vectored
//      handler in platform/windows/exception_dispatch.cpp) names the fault: on Linux by the
//      rules of platform/linux/signal_table.cpp, which may read the instruction at the fault
//      (platform/fault_instruction.h);
//    - the filter (syswin32_i386_exception_handler, below) admits only the main thread's faults
//      (on Windows, where the stack selector stands for the thread and every thread of the
//      process shares it, the faults of any thread),
//      resumes a prefetch and the start-up's SSE test in place, maps the code by the fault table
//      (app/runtime/fault_table.cpp), records the fault in the pending arrays below and rewrites
//      the thread's registers so that it resumes in JumpToHandleErrorFrame.
//    May call: async-signal-safe code only. The platform's non-faulting memory copies, the
//    bounds of the main and reserve stacks, reads of link-time constants, lock-free atomics. No
//    lock, no allocation, no channel, no library. And no waiting x87 instruction (on i686 a
//    64-bit atomic and any double or long double arithmetic is one): the exception that caused
//    the fault is still pending in the unit and would trap again inside the handler. The
//    Windows dispatch clears it first (fnclex), the thread resumes with it pending again, and
//    step 2 resets the unit before any waiting instruction (tests/windows/filter_path_x87.sh
//    reads both Windows executables for this).
// 2. After the handler has returned, on the faulting thread, on its own stack or, when the fault
//    used that up, on the reserve stack (app/runtime/jump_to_stop_<system>_<processor>.cpp):
//    JumpToHandleErrorFrame calls cerchio_take_fault (below), which takes the fault off the
//    pending arrays, resets the floating-point unit if the fault's row says so, and finds the
//    frame the report starts from by the walk of untrusted frames (app/runtime/backtrace.h).
//    A failed check enters here too, without a fault: HandleErrorFrame (app/runtime/run_end.cpp);
//    and the software unit's trap where there is no x87: RaiseSoftFloatingPointTrap (below).
// 3. The run end (app/runtime/run_end.cpp), the stop: HandleErrorAddrFrame, Halt, the exit procedures, then
//    the report: the number and address (backtrace.cpp FormatCodeAddress, from the start-up's
//    record of the loaded files), the source position of the dialogue's lines
//    (app/runtime/line_info.cpp, platform/line_table.h: the program's file mapped for the one
//    lookup and read by dwarf/), the walk of the frames above (backtrace.cpp dump_stack); the
//    channels are flushed, the filter removed, and the process ends (platform ExitProcess).
//    May call: the channels and their fixed buffers, short strings, the platform's file and
//    mapping calls. No allocation, no library, no lock: a fault may have struck anywhere, the
//    allocator and the loader included. A fault in the stop ends the run again, with a report
//    that no longer looks up source positions (line_info.cpp).
#pragma once

#include <atomic>
#include <cstdint>

#include "app/runtime/backtrace.h"
#include "app/runtime/fault_table.h"
#include "platform/exception_dispatch.h"

namespace app {

// Faults recorded by the filter and not yet taken off by JumpToHandleErrorFrame. The filter writes
// them inside a signal handler that interrupts the very thread that reads them afterwards, so each
// is a lock-free atomic. The 8-bit error number and the reset flag are each held in a word: the
// smallest width every processor writes atomically without a lock (64-bit RISC-V's atomic
// instructions work on words and double words only).
inline constexpr int kMaxPendingFaults = 16;
extern std::atomic<CodeAddress> ExceptEIP[kMaxPendingFaults];
extern std::atomic<std::uint32_t> ExceptError[kMaxPendingFaults];
extern std::atomic<std::uint32_t> ResetFPU[kMaxPendingFaults];
extern std::atomic<int> ExceptLevel;
static_assert(std::atomic<CodeAddress>::is_always_lock_free && std::atomic<std::uint32_t>::is_always_lock_free &&
              std::atomic<int>::is_always_lock_free);

// Called by the platform on the faulting thread; returns its disposition. Async-signal-safe.
std::int32_t syswin32_i386_exception_handler(platform::EXCEPTION_POINTERS* info);

// The filter acts only on faults of the thread that runs the dialogue: on Linux that thread
// alone; on Windows every thread of the process, since all share the stack selector recorded.
void RecordMainThread();

// The software extended unit's trap: enters the stop with the run-time error of the exception's
// row, at the code address of the operation that delivered it; `frame` is the delivering step's
// own (extended/soft_fpu.h). Installed with the filter.
[[noreturn]] void RaiseSoftFloatingPointTrap(std::uint8_t exceptions, const void* address, const void* frame);

void install_exception_handlers();
void remove_exception_handlers();

// Never called: the filter makes the faulting thread resume here.
extern "C" [[noreturn]] void JumpToHandleErrorFrame();

}  // namespace app

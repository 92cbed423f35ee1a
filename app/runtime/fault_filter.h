// The crash path: how a processor fault, or a failed check, ends the run with a report. This is
// the one statement of what runs at each step and what each step may call; the files named are
// the steps, in the order they run (README.md lists them in a table, numbered as here).
//
// Before main (whatever the entry):
//   platform/linux/module.cpp, platform/windows/module.cpp: record the loaded files (where each
//   is mapped, the program's own path), so that the report never asks the loader at a fault.
// At the start (app/entry.cpp): install_exception_handlers (app/runtime/exception_handlers.cpp)
//   has the platform set up the dispatch's own stack and the reserve stack
//   (platform/*/exception_dispatch.cpp) and install the filter; RecordMainThread.
//
// In the handler, on the faulting thread, on the dispatch's own stack (steps 1 and 2):
// 1. The dispatch (platform/linux/exception_dispatch.cpp Dispatch, or Windows' vectored handler
//    in platform/windows/exception_dispatch.cpp) names the fault: on Linux by the rules of
//    platform/linux/signal_table.cpp, which may ask the port about the instruction at the fault
//    (platform/fault_instruction.h), and reads the registers by the port
//    (signal_context_linux_<processor>.cpp, thread_context_windows_<processor>.cpp). A fault the
//    filter declines goes to what was installed before the program's filter.
// 2. The filter (syswin32_i386_exception_handler, app/runtime/fault_filter.cpp) admits only the
//    main thread's faults (on Windows, where the stack selector stands for the thread and every
//    thread of the process shares it, the faults of any thread), resumes a prefetch and the
//    start-up's SSE test in place, maps the code by the fault table (app/runtime/fault_table.cpp),
//    records the fault in the pending arrays (app/runtime/pending_faults.h) and rewrites the
//    thread's registers so that it resumes in JumpToHandleErrorFrame, with the stack room the
//    port's entry needs.
//    Steps 1 and 2 may call: async-signal-safe code only. The platform's non-faulting memory
//    copies, the bounds of the main and reserve stacks, reads of link-time constants, lock-free
//    atomics. No lock, no allocation, no channel, no library. And no waiting x87 instruction (on
//    i686 a 64-bit atomic and any double or long double arithmetic is one): the exception that
//    caused the fault is still pending in the unit and would trap again inside the handler. The
//    Windows dispatch clears it first (fnclex), the thread resumes with it pending again, and
//    step 3 resets the unit before any waiting instruction (tests/windows/filter_path_x87.sh
//    reads both Windows executables for this).
//
// After the handler has returned, on the faulting thread (steps 3 and 4):
// 3. The jump to the stop, on the thread's own stack or, when the fault used that up, on the
//    reserve stack: JumpToHandleErrorFrame (app/runtime/jump_to_stop_<system>_<processor>.cpp)
//    calls cerchio_take_fault (app/runtime/take_fault.cpp), which takes the fault off the pending
//    arrays, resets the floating-point unit if the fault's row says so, and finds the frame the
//    report starts from by the walk of untrusted frames (app/runtime/backtrace.h); then it enters
//    the stop. The software unit's trap enters at the end of this step, without a fault:
//    RaiseSoftFloatingPointTrap (take_fault.cpp).
// 4. The run end (app/runtime/run_end.cpp), the stop: HandleErrorAddrFrame, Halt, the exit
//    procedures, then the report: the number and address (backtrace.cpp FormatCodeAddress, from
//    the start-up's record of the loaded files), the source position of the dialogue's lines
//    (app/runtime/line_info.cpp, platform/line_table.h: the program's file mapped for the one
//    lookup and read by dwarf/), the walk of the frames above (backtrace.cpp dump_stack); the
//    channels are flushed, the filter removed (remove_exception_handlers, which puts back what
//    was installed before), and the process ends (platform ExitProcess). A failed check enters
//    here, without a fault: HandleErrorFrame.
//    Steps 3 and 4 may call: the channels and their fixed buffers, short strings, the platform's
//    file and mapping calls. No allocation, no library, no lock: a fault may have struck
//    anywhere, the allocator and the loader included. A fault in the stop ends the run again,
//    with a report that no longer looks up source positions (line_info.cpp).
#pragma once

#include <cstdint>

#include "platform/exception_dispatch.h"

namespace app {

// Step 2: called by the platform on the faulting thread; returns its disposition.
// Async-signal-safe.
std::int32_t syswin32_i386_exception_handler(platform::EXCEPTION_POINTERS* info);

// The filter acts only on faults of the thread that runs the dialogue: on Linux that thread
// alone; on Windows every thread of the process, since all share the stack selector recorded.
void RecordMainThread();

}  // namespace app

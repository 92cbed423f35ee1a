/*
 * Carries a stop through Halt, do_exit, InternalExit and System_exit to the end of the process. A
 * run-time error first leaves its number, address and frame in ErrorCode, ErrorAddr and ErrorBase,
 * which the report reads once the exit procedures have run. A null ErrorAddr, as in a plain Halt,
 * means no report. The channels are flushed after the report so that its text goes out too.
 */
#include "app/runtime/run_end.h"

#include "app/runtime/exception_handlers.h"
#include "app/runtime/own_frame.h"
#include "console/std_channels.h"
#include "console/text_io.h"
#include "platform/process.h"

namespace app {

std::uint16_t ErrorCode = 0;
CodeAddress ErrorAddr = nullptr;
const Frame* ErrorBase = nullptr;
std::int32_t operatingsystem_result = 0;

namespace {

// Undo steps of the start-up, run last-registered first, each at most once even when the end of
// the run is entered again.
constexpr int kMaxExitProcs = 4;
ExitProc exit_procs[kMaxExitProcs];
int exit_proc_count = 0;

void RunExitProcs() {
  while (exit_proc_count > 0) {
    // The count drops before the call, so a step that itself ends the run is not started again:
    // the nested pass goes on with those registered before it.
    ExitProc proc = exit_procs[--exit_proc_count];
    proc();
  }
}

void WriteReport() {
  using namespace console;
  char digits[8];
  FormatCodeAddress(ErrorAddr, digits);
  WriteString(0, StdOut, "Runtime error ");
  WriteUnsigned(0, StdOut, ErrorCode);
  WriteString(0, StdOut, " at $");
  WriteString(0, StdOut, {digits, sizeof digits});
  WritelnEnd(StdOut);
  WriteString(0, StdOut, BackTraceStrFunc(ErrorAddr).view());
  WritelnEnd(StdOut);
  dump_stack(StdOut, ErrorBase);
  WritelnEnd(StdOut);
}

void FlushIfOutput(console::TextRec& t) {
  if (t.Mode == console::ModeOutput) console::Flush(t);
}

}  // namespace

void AddExitProc(ExitProc proc) {
  if (exit_proc_count < kMaxExitProcs) exit_procs[exit_proc_count++] = proc;
}

void IOCheck() {
  if (console::InOutRes == 0) return;
  const std::int32_t code = console::InOutRes;
  // Cleared before the stop, so a nonzero value that InternalExit finds later comes from the
  // closing steps.
  console::InOutRes = 0;
  HandleErrorFrame(code, CERCHIO_OWN_FRAME());
}

void HandleErrorFrame(std::int32_t errno_, const Frame* frame) {
  HandleErrorAddrFrame(errno_, get_caller_addr(frame), get_caller_frame(frame));
}

void HandleErrorAddrFrame(std::int32_t errno_, CodeAddress addr, const Frame* frame) {
  ErrorCode = static_cast<std::uint16_t>(errno_);
  ErrorAddr = addr;
  ErrorBase = frame;
  // Passes the number already narrowed to 16 bits, so the exit status and the report agree.
  Halt(ErrorCode);
}

void Halt(std::int32_t code) {
  operatingsystem_result = code;
  do_exit();
}

void do_exit() {
  InternalExit();
  System_exit();
}

void InternalExit() {
  RunExitProcs();
  if (ErrorAddr != nullptr) WriteReport();
  FlushIfOutput(console::Output);
  FlushIfOutput(console::ErrOutput);
  FlushIfOutput(console::StdOut);
  FlushIfOutput(console::StdErr);
  // Text that could not be handed over is lost output: a run that lost it has not succeeded.
  if (console::InOutRes != 0 && operatingsystem_result == 0) operatingsystem_result = console::InOutRes;
}

void System_exit() {
  remove_exception_handlers();
  platform::ExitProcess(static_cast<std::uint32_t>(operatingsystem_result));
}

}  // namespace app

// A program built on the calculator's runtime that provokes one processor fault on purpose, chosen
// by the first character of its input, so that tests can see each fault end as a run-time error.
// Every routine here keeps its own frame, so the number of frame lines in a report is known. The
// faults of each processor's instructions are its own part's (fault_program_port.h); these are
// the ones every processor raises alike.
//
// Before it faults, the program moves the floating-point mode away from the start-up's, and an
// exit procedure, run by the stop before the report, writes the mode it finds: the start-up's
// again after a fault whose row resets the unit, the program's own after one whose row does not.
#include <cstdint>
#include <string_view>
// The WebAssembly program's embedder sends it no signals and runs no thread of its: its faults are
// the engine's traps alone.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#define CERCHIO_FAULTS_BY_SIGNALS 1
#else
#define CERCHIO_FAULTS_BY_SIGNALS 0
#endif
#if CERCHIO_FAULTS_BY_SIGNALS
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>
#endif

#include "app/dialogue.h"
#include "app/runtime/exception_handlers.h"
#include "app/runtime/fault_filter.h"
#include "app/runtime/pending_faults.h"
#include "app/runtime/fpu.h"
#include "app/runtime/frame_record.h"
#include "app/runtime/run_end.h"
#include "console/text_io.h"
#include "extended/extended.h"
#include "extended/fpu_fields.h"
#include "platform/exception_dispatch.h"
#include "tests/faults/fault_program_port.h"
#if CERCHIO_EXTENDED_IS_SOFT
#include "tests/faults/soft_unit_faults.h"
#endif
#include "tests/faults/unbounded_recursion.h"

#if defined(_WIN32)
// After the program's own headers, whose constants the system's make macros of the same value.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace {

using namespace fault_program;

#if defined(_WIN32) || CERCHIO_FAULTS_BY_SIGNALS
// A number typed after the choice, in hexadecimal.
std::uint32_t ReadHex(int digits) {
  std::uint32_t value = 0;
  for (int i = 0; i < digits; ++i) {
    const char digit = console::ReadChar(console::Input);
    value = value << 4 | static_cast<std::uint32_t>(digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10);
  }
  return value;
}
#endif

#if defined(_WIN32)
// A top-level filter a host program had installed before the program's.
LONG WINAPI HostFilter(EXCEPTION_POINTERS*) { return EXCEPTION_CONTINUE_SEARCH; }

// Removing the program's handlers puts back the top-level filter that was there before: the
// handlers the start-up installed are replaced by a round with the host's filter underneath, and
// what the system holds after the removal is written.
void WriteWhetherTopLevelFilterIsPutBack() {
  app::remove_exception_handlers();
  ::SetUnhandledExceptionFilter(HostFilter);
  app::install_exception_handlers();
  app::remove_exception_handlers();
  const bool put_back = ::SetUnhandledExceptionFilter(nullptr) == HostFilter;
  app::install_exception_handlers();
  console::WriteString(0, console::StdOut, put_back ? "top-level filter put back" : "top-level filter lost");
  console::WritelnEnd(console::StdOut);
}

// Any exception code, raised through the system's own dispatch: the rows that no instruction of
// this processor raises. The code follows the choice as eight hexadecimal digits.
[[gnu::noinline]] void RaiseCodeFromInput() {
  KeepOwnFrame();
  RaiseException(static_cast<DWORD>(ReadHex(8)), 0, 0, nullptr);
}
#elif CERCHIO_FAULTS_BY_SIGNALS
// A fault signal with a code that no instruction of this processor comes with, sent to the
// program's own thread, which receives it as it would the kernel's report of a fault: the rows of
// the signal table that nothing else raises here. The signal and its code follow the choice as
// two hexadecimal digits each.
[[gnu::noinline]] void SendFaultSignalFromInput() {
  KeepOwnFrame();
  siginfo_t info{};
  info.si_signo = static_cast<int>(ReadHex(2));
  info.si_code = static_cast<int>(ReadHex(2));
  syscall(SYS_rt_tgsigqueueinfo, getpid(), gettid(), info.si_signo, &info);
}
#endif

using test_faults::RecurseWithoutEnd;

// The link from this frame to its caller's is made to lead to memory that cannot be read, then a
// fault follows: the report's walk passes this frame and faults on the next. The fault is one that
// the walk's own does not resemble where the processor has one.
[[gnu::noinline]] void BreakFrameLinkThenFault() {
  auto** link = reinterpret_cast<void**>(static_cast<char*>(__builtin_frame_address(0)) + app::kFrameRecord.caller_link);
  *link = reinterpret_cast<void*>(std::uintptr_t{1} << (sizeof(std::uintptr_t) * 8 - 17));
  kFaultUnlikeTheWalks();
  // Not a jump at the end: the broken link must stay in place while the fault is reported.
  asm volatile("" : : : "memory");
}

#if CERCHIO_FAULTS_BY_SIGNALS
// Sixteen faults the filter has recorded and whose resumption never ran: each is handed to the
// filter as the platform would, on a stack of its own, then a real fault follows.
[[gnu::noinline]] void FaultWithSixteenPending() {
  using namespace platform;
  alignas(16) static unsigned char stack[1024];
  static const std::uint8_t kLoad[] = {0x48, 0x8B, 0x00};  // mov (%rax), %rax
  for (int i = 0; i < app::kMaxPendingFaults; ++i) {
    EXCEPTION_RECORD record{EXCEPTION_ACCESS_VIOLATION, 0};
    CONTEXT context{reinterpret_cast<std::uintptr_t>(kLoad), reinterpret_cast<std::uintptr_t>(stack + sizeof stack),
                    0, GetCurrentThreadId()};
    EXCEPTION_POINTERS pointers{&record, &context};
    if (app::syswin32_i386_exception_handler(&pointers) != EXCEPTION_CONTINUE_EXECUTION) return;
  }
  ReadNullPointer();
}
#endif

}  // namespace

namespace app {

void main() {
  InitializeUnits();
  AddExitProc(WriteMode);
  const char choice = console::ReadChar(console::Input);
  IOCheck();
  LoadProgramMode();
  for (const Fault& fault : ProcessorFaults()) {
    if (fault.choice == choice && fault.raise != nullptr) fault.raise();
  }
#if CERCHIO_EXTENDED_IS_SOFT
  for (const Fault& fault : SoftUnitFaults()) {
    if (fault.choice == choice) fault.raise();
  }
#endif
  switch (choice) {
    case 'n': ReadNullPointer(); break;
    case 'r': RecurseWithoutEnd(0); break;
    case 'w': BreakFrameLinkThenFault(); break;
#if defined(_WIN32)
    case '#': RaiseCodeFromInput(); break;
    case 'f': WriteWhetherTopLevelFilterIsPutBack(); break;
#elif CERCHIO_FAULTS_BY_SIGNALS
    // Declined faults end through the system's default action; on Windows that starts the
    // system's debugger, so the Windows program has no such cases.
    case 'q': FaultWithSixteenPending(); break;
    case 't': std::thread(ReadNullPointer).join(); break;
    case '#': SendFaultSignalFromInput(); break;
#endif
    default: break;
  }
  do_exit();
}

}  // namespace app

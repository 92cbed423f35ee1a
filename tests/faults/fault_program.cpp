// A program built on the calculator's runtime that provokes one processor fault on purpose, chosen
// by the first character of its input, so that tests can see each fault end as a run-time error.
// Every routine here keeps its own frame, so the number of frame lines in a report is known.
#include <cstdint>
#if !defined(_WIN32)
#include <thread>
#endif

#include "app/dialogue.h"
#include "app/runtime/run_end.h"
#include "console/text_io.h"
#include "tests/faults/unbounded_recursion.h"

namespace {

// A routine that needs no stack may be built without a frame of its own; asking for its frame
// address makes the compiler keep one.
inline void KeepOwnFrame() { asm volatile("" : : "r"(__builtin_frame_address(0))); }

// Far beyond the largest double: its store overflows.
const long double kHuge = 1e4000L;

// The faults are raised by single instructions, so that no compiler check or sanitizer can step in
// before the processor does.
[[gnu::noinline]] void ReadNullPointer() {
  KeepOwnFrame();
  std::uintptr_t value;
  asm volatile("mov (%1), %0" : "=r"(value) : "r"(std::uintptr_t{0}) : "memory");
}

[[gnu::noinline]] void DivideByZero() {
  KeepOwnFrame();
  asm volatile("xor %%edx, %%edx\n\tmov $1, %%eax\n\txor %%ecx, %%ecx\n\tidiv %%ecx" : : : "eax", "ecx", "edx");
}

[[gnu::noinline]] void ExecuteIllegalInstruction() {
  KeepOwnFrame();
  asm volatile("ud2");
}

// The x87 faults of the trapping mode: a result beyond the extended range stored as a double
// (overflow), and the square root of a negative number (invalid operation). Each is delivered at
// the next waiting x87 instruction, the fwait behind it.
[[gnu::noinline]] void OverflowX87() {
  KeepOwnFrame();
  double stored;
  asm volatile("fldt %1\n\tfstpl %0\n\tfwait" : "=m"(stored) : "m"(kHuge) : "memory");
}

[[gnu::noinline]] void InvalidX87() {
  KeepOwnFrame();
  asm volatile("fld1\n\tfchs\n\tfsqrt\n\tfstp %%st(0)\n\tfwait" : : : "memory");
}

// A privileged instruction in user mode.
[[gnu::noinline]] void ExecutePrivilegedInstruction() {
  KeepOwnFrame();
  asm volatile("hlt");
}

#if defined(_WIN32)
// A fault code outside the table: the system's assertion interrupt raises 0xC0000420.
[[gnu::noinline]] void RaiseAssertionFailure() {
  KeepOwnFrame();
  asm volatile("int $0x2c");
}
#endif

using test_faults::RecurseWithoutEnd;

// The link from this frame to its caller's is made to lead to memory that cannot be read, then a
// fault follows: the report's walk passes this frame and faults on the next.
[[gnu::noinline]] void BreakFrameLinkThenDivideByZero() {
  auto** link = static_cast<void**>(__builtin_frame_address(0));
  *link = reinterpret_cast<void*>(std::uintptr_t{1} << (sizeof(std::uintptr_t) * 8 - 17));
  DivideByZero();
  // Not a jump at the end: the broken link must stay in place while the fault is reported.
  asm volatile("" : : : "memory");
}

}  // namespace

namespace app {

void main() {
  InitializeUnits();
  const char choice = console::ReadChar(console::Input);
  IOCheck();
  switch (choice) {
    case 'n': ReadNullPointer(); break;
    case 'd': DivideByZero(); break;
    case 'i': ExecuteIllegalInstruction(); break;
    case 'r': RecurseWithoutEnd(0); break;
    case 'w': BreakFrameLinkThenDivideByZero(); break;
    case 'o': OverflowX87(); break;
    case 'v': InvalidX87(); break;
    case 'h': ExecutePrivilegedInstruction(); break;
#if defined(_WIN32)
    case 'a': RaiseAssertionFailure(); break;
#endif
#if !defined(_WIN32)
    // A fault of another thread is declined; on Windows that starts the system's debugger, so
    // the Windows program has no such case.
    case 't': std::thread(ReadNullPointer).join(); break;
#endif
    default: break;
  }
  do_exit();
}

}  // namespace app

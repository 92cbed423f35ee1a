// A program built on the calculator's runtime that provokes one processor fault on purpose, chosen
// by the first character of its input, so that tests can see each fault end as a run-time error.
// Every routine here keeps its own frame, so the number of frame lines in a report is known.
//
// Before it faults, the program moves the floating-point mode away from the start-up's, and an
// exit procedure, run by the stop before the report, writes the mode it finds: the start-up's
// again after a fault whose row resets the unit, the program's own after one whose row does not.
#include <cstdint>
#include <string_view>
#if !defined(_WIN32) && !defined(__wasm__)
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>
#endif

#include "app/dialogue.h"
#include "app/runtime/fault_filter.h"
#include "app/runtime/fpu.h"
#include "app/runtime/run_end.h"
#include "console/text_io.h"
#include "extended/extended.h"
#include "extended/fpu_fields.h"
#include "platform/exception_dispatch.h"
#include "tests/faults/unbounded_recursion.h"

#if defined(_WIN32)
// After the program's own headers, whose constants the system's make macros of the same value.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace {

#if defined(__aarch64__) || defined(__wasm__)
// Without an x87 the mode is the software unit's, which a fault's reset restores as a whole; the
// program has no mode of its own to load and nothing to write.
void LoadProgramMode() {}
void WriteMode() {}
#else
// The start-up's mode with other rounding: x87 toward zero with 53-bit significands, SSE toward
// zero. The same exceptions trap, so every fault below happens as it would in the start-up mode.
constexpr std::uint16_t kProgramControlWord =
    extended::X87ControlWord(app::kMaskedExceptions, extended::X87Precision::k53Bits, extended::Rounding::kTowardZero,
                             extended::kX87InfinityControl);
constexpr std::uint32_t kProgramMXCSR = extended::Mxcsr(app::kMaskedExceptions, extended::Rounding::kTowardZero);
static_assert(kProgramControlWord == 0x1E32 && kProgramMXCSR == 0x7900);

void LoadProgramMode() {
  asm volatile("fldcw %0" : : "m"(kProgramControlWord));
  asm volatile("ldmxcsr %0" : : "m"(kProgramMXCSR));
}

template <typename Unsigned>
void WriteHex(Unsigned value, int digits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  char text[8];
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[i] = kHex[value & 0xF];
  console::WriteString(0, console::StdOut, {text, static_cast<std::size_t>(digits)});
}

// The exit procedure: "x87 CW" with the control word's defined fields, "MXCSR" with the SSE word,
// on the report's channel, so that the line comes before the report however long that is.
void WriteMode() {
  std::uint16_t cw = 0;
  std::uint32_t csr = 0;
  asm volatile("fnstcw %0" : "=m"(cw));
  asm volatile("stmxcsr %0" : "=m"(csr));
  console::WriteString(0, console::StdOut, "x87 CW ");
  WriteHex(static_cast<std::uint16_t>(cw & extended::kX87ControlFields), 4);
  console::WriteString(0, console::StdOut, ", MXCSR ");
  WriteHex(csr, 8);
  console::WritelnEnd(console::StdOut);
}
#endif

// A routine that needs no stack may be built without a frame of its own; asking for its frame
// address makes the compiler keep one.
inline void KeepOwnFrame() { asm volatile("" : : "r"(__builtin_frame_address(0))); }

// The faults are raised by single instructions, so that no compiler check or sanitizer can step in
// before the processor does. An x87 exception is delivered at the next waiting instruction, the
// fwait that follows each one.
#if defined(__wasm__)
// Address 0 is ordinary memory in WebAssembly: an access faults only beyond the module's memory,
// which is far smaller than the 32-bit space.
constexpr std::uintptr_t kBeyondMemory = 0xFFFFFFF0u;
volatile std::uintptr_t beyond_memory = kBeyondMemory;
volatile std::int32_t zero_divisor = 0;
volatile std::int32_t dividend = 1;
volatile std::int32_t quotient_sink = 0;

[[gnu::noinline]] void ReadBeyondMemory() {
  KeepOwnFrame();
  static_cast<void>(*reinterpret_cast<volatile std::uint32_t*>(beyond_memory));
}

[[gnu::noinline]] void WriteBeyondMemory() {
  KeepOwnFrame();
  *reinterpret_cast<volatile std::uint32_t*>(beyond_memory) = 1;
}

// WebAssembly's integer division traps on a zero divisor.
[[gnu::noinline]] void DivideByZero() {
  KeepOwnFrame();
  quotient_sink = dividend / zero_divisor;
}

// The instruction that always traps.
[[gnu::noinline]] void ExecuteIllegalInstruction() {
  KeepOwnFrame();
  __builtin_trap();
}
#elif defined(__aarch64__)
[[gnu::noinline]] void ReadNullPointer() {
  KeepOwnFrame();
  std::uintptr_t value;
  asm volatile("ldr %0, [%1]" : "=r"(value) : "r"(std::uintptr_t{0}) : "memory");
}

// 64-bit ARM's integer division by zero gives 0 and raises nothing: this returns normally.
[[gnu::noinline]] void DivideByZero() {
  KeepOwnFrame();
  std::uint32_t quotient;
  asm volatile("sdiv %w0, %w1, wzr" : "=r"(quotient) : "r"(1u));
}

[[gnu::noinline]] void WriteNullPointer() {
  KeepOwnFrame();
  asm volatile("str %0, [%1]" : : "r"(std::uintptr_t{1}), "r"(std::uintptr_t{0}) : "memory");
}

[[gnu::noinline]] void ExecuteIllegalInstruction() {
  KeepOwnFrame();
  asm volatile("udf #0");
}

#endif

#if defined(__aarch64__) || defined(__wasm__)
// The software unit's exceptions, as the x87's below: an operation leaves its exception pending,
// and the waiting step of the next operation delivers it, through the unit's trap handler. Each
// routine lets one more exception trap besides the start-up's three where it needs to.
using extended::SoftExtended;
volatile std::int32_t zero_operand = 0;
volatile double double_variable = 0;

template <typename Operation>
[[gnu::always_inline]] inline void SoftRaise(std::uint8_t also_unmasked, Operation operation) {
  extended::SoftFpuInit(extended::soft_fpu.unmasked | also_unmasked);
  operation();
  extended::SoftFpuWait();
  // Not a jump at the end: the delivery is a call from the routine's own frame.
  asm volatile("" : : : "memory");
}

[[gnu::noinline]] void SoftDivideByZero() {
  KeepOwnFrame();
  SoftRaise(0, [] {
    const SoftExtended quotient = extended::real_whole<SoftExtended>(1) / extended::real_whole<SoftExtended>(zero_operand);
    asm volatile("" : : "r"(&quotient) : "memory");
  });
}

// Zero divided by zero has no value at all: an invalid operation.
[[gnu::noinline]] void SoftInvalidOperation() {
  KeepOwnFrame();
  SoftRaise(0, [] {
    const SoftExtended zero = extended::real_whole<SoftExtended>(zero_operand);
    const SoftExtended quotient = zero / zero;
    asm volatile("" : : "r"(&quotient) : "memory");
  });
}

// The largest extended value stored as a double.
[[gnu::noinline]] void SoftOverflow() {
  KeepOwnFrame();
  SoftRaise(0, [] { extended::SoftStoreDouble(double_variable, extended::real_from_bits<SoftExtended>({0x7FFE, ~std::uint64_t{0}})); });
}

// The square of the smallest normal value.
[[gnu::noinline]] void SoftUnderflow() {
  KeepOwnFrame();
  SoftRaise(extended::kFpuUnderflow, [] {
    const SoftExtended tiny = extended::real_from_bits<SoftExtended>({0x0001, std::uint64_t{1} << 63});
    const SoftExtended square = tiny * tiny;
    asm volatile("" : : "r"(&square) : "memory");
  });
}

// Loading the smallest denormal double.
[[gnu::noinline]] void SoftDenormalOperand() {
  KeepOwnFrame();
  double_variable = 0x1p-1074;
  SoftRaise(extended::kFpuDenormal, [] {
    const SoftExtended loaded = extended::SoftLoadDouble(double_variable);
    asm volatile("" : : "r"(&loaded) : "memory");
  });
}

// A third stored as a double loses digits. The division itself is inexact too: it runs before the
// exception traps.
[[gnu::noinline]] void SoftInexactResult() {
  KeepOwnFrame();
  const SoftExtended third = extended::real_whole<SoftExtended>(1) / extended::real_whole<SoftExtended>(3);
  SoftRaise(extended::kFpuInexact, [third] { extended::SoftStoreDouble(double_variable, third); });
}
#else
[[gnu::noinline]] void ReadNullPointer() {
  KeepOwnFrame();
  std::uintptr_t value;
  asm volatile("mov (%1), %0" : "=r"(value) : "r"(std::uintptr_t{0}) : "memory");
}

[[gnu::noinline]] void WriteNullPointer() {
  KeepOwnFrame();
  asm volatile("mov %0, (%1)" : : "r"(std::uintptr_t{1}), "r"(std::uintptr_t{0}) : "memory");
}

#if defined(__x86_64__)
// An address whose upper bits are not a copy of bit 47: the processor refuses it with a
// general-protection fault, as it does a privileged instruction.
[[gnu::noinline]] void ReadNonCanonicalAddress() {
  KeepOwnFrame();
  std::uintptr_t value;
  asm volatile("mov (%1), %0" : "=r"(value) : "r"(std::uintptr_t{1} << 63) : "memory");
}
#endif

[[gnu::noinline]] void DivideByZero() {
  KeepOwnFrame();
  asm volatile("xor %%edx, %%edx\n\tmov $1, %%eax\n\txor %%ecx, %%ecx\n\tidiv %%ecx" : : : "eax", "ecx", "edx");
}

[[gnu::noinline]] void X87DivideByZero() {
  KeepOwnFrame();
  const std::int32_t zero = 0;
  asm volatile("fld1\n\tfidivl %0\n\tfwait\n\tfstp %%st(0)" : : "m"(zero) : "memory");
}

[[gnu::noinline]] void X87InvalidOperation() {
  KeepOwnFrame();
  asm volatile("fld1\n\tfchs\n\tfsqrt\n\tfwait\n\tfstp %%st(0)" : : : "memory");
}

// Underflow and the denormal operand (both run-time error 206) and an inexact result (207) trap only
// where the program unmasks them; each routine loads the program's control word with the one mask
// bit cleared.
const std::uint16_t kUnderflowUnmasked = kProgramControlWord & ~extended::kFpuUnderflow;
const std::uint16_t kDenormalUnmasked = kProgramControlWord & ~extended::kFpuDenormal;
const std::uint16_t kPrecisionUnmasked = kProgramControlWord & ~extended::kFpuInexact;

// The square of the smallest normal extended value lies far below the range.
const long double kSmallestNormal = 0x1p-16382L;

[[gnu::noinline]] void X87Underflow() {
  KeepOwnFrame();
  asm volatile("fldcw %0\n\tfldt %1\n\tfmul %%st(0), %%st(0)\n\tfwait\n\tfstp %%st(0)"
               : : "m"(kUnderflowUnmasked), "m"(kSmallestNormal) : "memory");
}

// Loading a denormal double is the operation that meets the denormal operand.
const double kDenormalDouble = 0x1p-1074;

[[gnu::noinline]] void X87DenormalOperand() {
  KeepOwnFrame();
  asm volatile("fldcw %0\n\tfldl %1\n\tfwait\n\tfstp %%st(0)" : : "m"(kDenormalUnmasked), "m"(kDenormalDouble) : "memory");
}

// Pi stored as a double loses digits.
[[gnu::noinline]] void X87InexactResult() {
  KeepOwnFrame();
  double stored;
  asm volatile("fldcw %1\n\tfldpi\n\tfstpl %0\n\tfwait" : "=m"(stored) : "m"(kPrecisionUnmasked) : "memory");
}

// The ninth push onto the eight x87 registers.
[[gnu::noinline]] void X87StackOverflow() {
  KeepOwnFrame();
  asm volatile(".rept 9\n\tfld1\n\t.endr\n\tfwait" : : : "memory");
}

[[gnu::noinline]] void ExecuteIllegalInstruction() {
  KeepOwnFrame();
  asm volatile("ud2");
}

// Far beyond the largest double: its store overflows.
const long double kHuge = 1e4000L;

// A result beyond the extended range stored as a double: the x87 overflow of the trapping mode.
[[gnu::noinline]] void X87Overflow() {
  KeepOwnFrame();
  double stored;
  asm volatile("fldt %1\n\tfstpl %0\n\tfwait" : "=m"(stored) : "m"(kHuge) : "memory");
}

[[gnu::noinline]] void ExecuteHlt() {
  KeepOwnFrame();
  asm volatile("hlt");
}

[[gnu::noinline]] void ExecuteCli() {
  KeepOwnFrame();
  asm volatile("cli");
}
#endif

#if !defined(__wasm__)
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

#if defined(__wasm__)
// WebAssembly raises no fault but its traps: no signal or exception code can be sent to it.
#elif defined(_WIN32)
// A fault code outside the table: the system's assertion interrupt raises 0xC0000420.
[[gnu::noinline]] void RaiseAssertionFailure() {
  KeepOwnFrame();
  asm volatile("int $0x2c");
}

// Any exception code, raised through the system's own dispatch: the rows that no instruction of
// this processor raises. The code follows the choice as eight hexadecimal digits.
[[gnu::noinline]] void RaiseCodeFromInput() {
  KeepOwnFrame();
  RaiseException(static_cast<DWORD>(ReadHex(8)), 0, 0, nullptr);
}
#else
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
// the walk's own does not resemble where the processor has one: an integer divide by zero on x86,
// a null read on 64-bit ARM, whose integer divide raises nothing.
#if !defined(__wasm__)
[[gnu::noinline]] void BreakFrameLinkThenFault() {
  auto** link = static_cast<void**>(__builtin_frame_address(0));
  *link = reinterpret_cast<void*>(std::uintptr_t{1} << (sizeof(std::uintptr_t) * 8 - 17));
#if defined(__aarch64__)
  ReadNullPointer();
#else
  DivideByZero();
#endif
  // Not a jump at the end: the broken link must stay in place while the fault is reported.
  asm volatile("" : : : "memory");
}

#endif

#if !defined(_WIN32) && !defined(__wasm__)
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
  switch (choice) {
#if defined(__wasm__)
    case 'b': ReadBeyondMemory(); break;
    case 'B': WriteBeyondMemory(); break;
#else
    case 'n': ReadNullPointer(); break;
    case 's': WriteNullPointer(); break;
    case 'w': BreakFrameLinkThenFault(); break;
#endif
#if defined(__x86_64__)
    case 'g': ReadNonCanonicalAddress(); break;
#endif
    case 'd': DivideByZero(); break;
    case 'i': ExecuteIllegalInstruction(); break;
    case 'r': RecurseWithoutEnd(0); break;
#if defined(__aarch64__) || defined(__wasm__)
    case 'z': SoftDivideByZero(); break;
    case 'v': SoftInvalidOperation(); break;
    case 'o': SoftOverflow(); break;
    case 'u': SoftUnderflow(); break;
    case 'e': SoftDenormalOperand(); break;
    case 'p': SoftInexactResult(); break;
#else
    case 'z': X87DivideByZero(); break;
    case 'v': X87InvalidOperation(); break;
    case 'u': X87Underflow(); break;
    case 'e': X87DenormalOperand(); break;
    case 'p': X87InexactResult(); break;
    case 'k': X87StackOverflow(); break;
    case 'o': X87Overflow(); break;
    case 'h': ExecuteHlt(); break;
    case 'c': ExecuteCli(); break;
#endif
#if defined(__wasm__)
#elif defined(_WIN32)
    case 'a': RaiseAssertionFailure(); break;
    case '#': RaiseCodeFromInput(); break;
#else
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

// The fault program's x86 part, for x86-64 and i686 alike: the x87 and SSE mode, and the faults
// of x86 instructions. The faults are raised by single instructions, so that no compiler check or
// sanitizer can step in before the processor does. An x87 exception is delivered at the next
// waiting instruction, the fwait that follows each one.
#if !defined(__x86_64__) && !defined(__i386__)
#error "tests/faults/fault_program_x86.cpp is the x86 ports', and this compiler builds for another processor"
#endif

#include <cstdint>

#include "app/runtime/fpu.h"
#include "console/std_channels.h"
#include "console/text_io.h"
#include "extended/fpu_fields.h"
#include "tests/faults/fault_program_port.h"

namespace fault_program {
namespace {

// The start-up's mode with other rounding: x87 toward zero with 53-bit significands, SSE toward
// zero. The same exceptions trap, so every fault below happens as it would in the start-up mode.
constexpr std::uint16_t kProgramControlWord =
    extended::X87ControlWord(app::kMaskedExceptions, extended::X87Precision::k53Bits, extended::Rounding::kTowardZero,
                             extended::kX87InfinityControl);
constexpr std::uint32_t kProgramMXCSR = extended::Mxcsr(app::kMaskedExceptions, extended::Rounding::kTowardZero);
static_assert(kProgramControlWord == 0x1E32 && kProgramMXCSR == 0x7900);

}  // namespace

void LoadProgramMode() {
  asm volatile("fldcw %0" : : "m"(kProgramControlWord));
  asm volatile("ldmxcsr %0" : : "m"(kProgramMXCSR));
}

namespace {

template <typename Unsigned>
void WriteHex(Unsigned value, int digits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  char text[8];
  for (int i = digits - 1; i >= 0; --i, value >>= 4) text[i] = kHex[value & 0xF];
  console::WriteString(0, console::StdOut, {text, static_cast<std::size_t>(digits)});
}

}  // namespace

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

void ReadNullPointer() {
  KeepOwnFrame();
  std::uintptr_t value;
  asm volatile("mov (%1), %0" : "=r"(value) : "r"(std::uintptr_t{0}) : "memory");
}

namespace {

[[gnu::noinline]] void WriteNullPointer() {
  KeepOwnFrame();
  asm volatile("mov %0, (%1)" : : "r"(std::uintptr_t{1}), "r"(std::uintptr_t{0}) : "memory");
}

// An address whose upper bits are not a copy of bit 47: the processor refuses it with a
// general-protection fault, as it does a privileged instruction. Only a 64-bit address can be one.
constexpr bool kHasNonCanonicalAddresses = sizeof(std::uintptr_t) == 8;
[[gnu::noinline]] void ReadNonCanonicalAddress() {
  KeepOwnFrame();
  std::uintptr_t value;
  asm volatile("mov (%1), %0" : "=r"(value) : "r"(std::uintptr_t{1} << (sizeof(std::uintptr_t) * 8 - 1)) : "memory");
}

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
#if defined(_WIN32)
// A fault code outside the table: the system's assertion interrupt raises 0xC0000420.
[[gnu::noinline]] void RaiseAssertionFailure() {
  KeepOwnFrame();
  asm volatile("int $0x2c");
}
#endif

}  // namespace

// An integer divide by zero.
void (*const kFaultUnlikeTheWalks)() = DivideByZero;

std::span<const Fault> ProcessorFaults() {
  static constexpr Fault kFaults[] = {
      {'s', WriteNullPointer},
      {'g', kHasNonCanonicalAddresses ? ReadNonCanonicalAddress : nullptr},
      {'d', DivideByZero},
      {'i', ExecuteIllegalInstruction},
      {'z', X87DivideByZero},
      {'v', X87InvalidOperation},
      {'u', X87Underflow},
      {'e', X87DenormalOperand},
      {'p', X87InexactResult},
      {'k', X87StackOverflow},
      {'o', X87Overflow},
      {'h', ExecuteHlt},
      {'c', ExecuteCli},
#if defined(_WIN32)
      {'a', RaiseAssertionFailure},
#endif
  };
  return kFaults;
}

}  // namespace fault_program

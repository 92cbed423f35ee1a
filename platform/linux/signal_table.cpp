#include "platform/linux/signal_table.h"

#include <climits>

#include "extended/fpu_fields.h"
#include "platform/exception_dispatch.h"
#include "platform/linux/signal_context.h"
#include "platform/fault_instruction.h"

namespace platform {
namespace {

constexpr int kAnyCode = INT_MIN;

// What a rule asks beyond the signal and its code.
enum class Also : std::uint8_t {
  kNothing,
  kX87Status,             // (status word & mask) == value
  kPrivilegedInstruction, // the instruction at the fault needs the kernel's privilege
  kInMainStackGuard,      // the data address lies in the guard page below the main stack
};

struct Rule {
  int signal;
  int si_code;
  Also also;
  std::uint16_t mask;
  std::uint16_t value;
  std::uint32_t code;
};

using extended::kFpuDenormal;
using extended::kFpuUnderflow;
using extended::kX87StackFault;

constexpr Rule Plain(int signal, int si_code, std::uint32_t code) { return {signal, si_code, Also::kNothing, 0, 0, code}; }

// The first rule that matches decides.
constexpr Rule kRules[] = {
    Plain(SIGFPE, FPE_INTDIV, EXCEPTION_INT_DIVIDE_BY_ZERO),
    Plain(SIGFPE, FPE_INTOVF, EXCEPTION_INT_OVERFLOW),
    Plain(SIGFPE, FPE_FLTDIV, EXCEPTION_FLT_DIVIDE_BY_ZERO),
    Plain(SIGFPE, FPE_FLTOVF, EXCEPTION_FLT_OVERFLOW),
    // The kernel reports a denormal operand as an underflow.
    {SIGFPE, FPE_FLTUND, Also::kX87Status, kFpuDenormal | kFpuUnderflow, kFpuDenormal, EXCEPTION_FLT_DENORMAL_OPERAND},
    Plain(SIGFPE, FPE_FLTUND, EXCEPTION_FLT_UNDERFLOW),
    Plain(SIGFPE, FPE_FLTRES, EXCEPTION_FLT_INEXACT_RESULT),
    Plain(SIGFPE, FPE_FLTSUB, EXCEPTION_ARRAY_BOUNDS_EXCEEDED),
    // A register-stack overflow or underflow is an invalid operation with the stack-fault bit.
    {SIGFPE, FPE_FLTINV, Also::kX87Status, kX87StackFault, kX87StackFault, EXCEPTION_FLT_STACK_CHECK},
    Plain(SIGFPE, FPE_FLTINV, EXCEPTION_FLT_INVALID_OPERATION),
    // The kernel could not tell which exception it was: the unit refused an operation.
    Plain(SIGFPE, kAnyCode, EXCEPTION_FLT_INVALID_OPERATION),
    Plain(SIGILL, ILL_PRVOPC, EXCEPTION_PRIV_INSTRUCTION),
    Plain(SIGILL, ILL_PRVREG, EXCEPTION_PRIV_INSTRUCTION),
    Plain(SIGILL, kAnyCode, EXCEPTION_ILLEGAL_INSTRUCTION),
    // A general-protection fault comes from the kernel with no address, whatever its cause.
    {SIGSEGV, SI_KERNEL, Also::kPrivilegedInstruction, 0, 0, EXCEPTION_PRIV_INSTRUCTION},
    {SIGSEGV, kAnyCode, Also::kInMainStackGuard, 0, 0, EXCEPTION_STACK_OVERFLOW},
    Plain(SIGSEGV, kAnyCode, EXCEPTION_ACCESS_VIOLATION),
    {SIGBUS, kAnyCode, Also::kInMainStackGuard, 0, 0, EXCEPTION_STACK_OVERFLOW},
    Plain(SIGBUS, kAnyCode, EXCEPTION_ACCESS_VIOLATION),
};

bool Holds(const Rule& rule, const siginfo_t& si, const ucontext_t& uc, const StackBounds& main_stack) {
  switch (rule.also) {
    case Also::kNothing: return true;
    case Also::kX87Status: {
      const auto status = static_cast<std::uint16_t>(FloatingPointStatus(&uc));
      return (status & rule.mask) == rule.value;
    }
    case Also::kPrivilegedInstruction:
      return IsPrivilegedInstructionAt(ReadContext(&uc, 0).code_address);
    case Also::kInMainStackGuard: {
      const auto address = reinterpret_cast<std::uintptr_t>(si.si_addr);
      return address >= main_stack.guard && address < main_stack.bottom;
    }
  }
  return false;
}

}  // namespace

std::uint32_t ExceptionCodeFor(int sig, const siginfo_t& si, const ucontext_t& uc, const StackBounds& main_stack) {
  for (const Rule& rule : kRules) {
    if (rule.signal == sig && (rule.si_code == kAnyCode || rule.si_code == si.si_code) &&
        Holds(rule, si, uc, main_stack)) {
      return rule.code;
    }
  }
  // Only the four fault signals come here, and each has a last rule that takes every code.
  return EXCEPTION_ACCESS_VIOLATION;
}

}  // namespace platform

#include "platform/exceptions.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

#include "platform/linux/address_sanitizer.h"

#ifdef CERCHIO_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace platform {
namespace {

constexpr int kFaultSignals[] = {SIGFPE, SIGSEGV, SIGBUS, SIGILL};

// The dispatch runs on a stack of its own, because the fault may be the exhaustion of the
// thread's stack; sized for the largest register state a signal frame may carry.
constexpr std::size_t kDispatchStackSize = 64u << 10;
constexpr std::size_t kReserveStackSize = 256u << 10;

std::atomic<TOP_LEVEL_EXCEPTION_FILTER> current_filter{nullptr};
StackBounds reserve{};

// x87 status word bits that tell apart faults the signal reports alike.
constexpr unsigned kStatusDenormal = 0x02;
constexpr unsigned kStatusUnderflow = 0x10;
constexpr unsigned kStatusStackFault = 0x40;

std::uint32_t FloatingPointCode(int si_code, const ucontext_t* uc) {
  const unsigned status = uc->uc_mcontext.fpregs != nullptr ? uc->uc_mcontext.fpregs->swd : 0;
  switch (si_code) {
    case FPE_INTDIV: return EXCEPTION_INT_DIVIDE_BY_ZERO;
    case FPE_INTOVF: return EXCEPTION_INT_OVERFLOW;
    case FPE_FLTDIV: return EXCEPTION_FLT_DIVIDE_BY_ZERO;
    case FPE_FLTOVF: return EXCEPTION_FLT_OVERFLOW;
    case FPE_FLTUND:
      return (status & (kStatusDenormal | kStatusUnderflow)) == kStatusDenormal ? EXCEPTION_FLT_DENORMAL_OPERAND
                                                                                 : EXCEPTION_FLT_UNDERFLOW;
    case FPE_FLTRES: return EXCEPTION_FLT_INEXACT_RESULT;
    case FPE_FLTSUB: return EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
    case FPE_FLTINV: return (status & kStatusStackFault) ? EXCEPTION_FLT_STACK_CHECK : EXCEPTION_FLT_INVALID_OPERATION;
    // The kernel could not tell which exception it was: the unit refused an operation.
    default: return EXCEPTION_FLT_INVALID_OPERATION;
  }
}

std::uint32_t ExceptionCode(int sig, const siginfo_t* si, const ucontext_t* uc) {
  switch (sig) {
    case SIGFPE: return FloatingPointCode(si->si_code, uc);
    case SIGILL:
      return si->si_code == ILL_PRVOPC || si->si_code == ILL_PRVREG ? EXCEPTION_PRIV_INSTRUCTION
                                                                     : EXCEPTION_ILLEGAL_INSTRUCTION;
    default: {
      const auto address = reinterpret_cast<std::uintptr_t>(si->si_addr);
      const StackBounds main_stack = MainStackBounds();
      if (address >= main_stack.guard && address < main_stack.bottom) return EXCEPTION_STACK_OVERFLOW;
      return EXCEPTION_ACCESS_VIOLATION;
    }
  }
}

void RestoreDefaultAction(int sig) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

// Async-signal-safe throughout: the filter records and rewrites, nothing else runs here.
void Dispatch(int sig, siginfo_t* si, void* context) {
  auto* uc = static_cast<ucontext_t*>(context);
  TOP_LEVEL_EXCEPTION_FILTER filter = current_filter.load(std::memory_order_relaxed);
  // A positive code means the processor raised it; a signal sent by a process is no fault.
  if (filter != nullptr && si->si_code > 0) {
    greg_t* regs = uc->uc_mcontext.gregs;
    EXCEPTION_RECORD record{ExceptionCode(sig, si, uc), reinterpret_cast<std::uintptr_t>(si->si_addr)};
    CONTEXT ctx{static_cast<std::uintptr_t>(regs[REG_RIP]), static_cast<std::uintptr_t>(regs[REG_RSP]),
                static_cast<std::uintptr_t>(regs[REG_RBP]), GetCurrentThreadId()};
    EXCEPTION_POINTERS pointers{&record, &ctx};
    if (filter(&pointers) == EXCEPTION_CONTINUE_EXECUTION) {
      regs[REG_RIP] = static_cast<greg_t>(ctx.Rip);
      regs[REG_RSP] = static_cast<greg_t>(ctx.Rsp);
      regs[REG_RBP] = static_cast<greg_t>(ctx.Rbp);
      return;
    }
  }
  // Left to the system: the faulting instruction runs again and the default action ends the
  // process; a signal that came from outside is raised again to the same end.
  RestoreDefaultAction(sig);
  if (si->si_code <= 0) raise(sig);
}

void* MapWithGuard(std::size_t size, std::size_t page) {
  void* base = mmap(nullptr, page + size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (base == MAP_FAILED || mprotect(base, page, PROT_NONE) != 0) std::abort();
  return static_cast<char*>(base) + page;
}

void SetUpStacks() {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  stack_t dispatch_stack{};
  dispatch_stack.ss_sp = MapWithGuard(kDispatchStackSize, page);
  dispatch_stack.ss_size = kDispatchStackSize;
  if (sigaltstack(&dispatch_stack, nullptr) != 0) std::abort();

  const auto bottom = reinterpret_cast<std::uintptr_t>(MapWithGuard(kReserveStackSize, page));
  reserve = StackBounds{bottom - page, bottom, bottom + kReserveStackSize};
}

}  // namespace

TOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(TOP_LEVEL_EXCEPTION_FILTER filter) {
  if (filter != nullptr && reserve.top == 0) SetUpStacks();
  TOP_LEVEL_EXCEPTION_FILTER previous = current_filter.exchange(filter);
  for (int sig : kFaultSignals) {
    if (filter == nullptr) {
      RestoreDefaultAction(sig);
      continue;
    }
    struct sigaction action {};
    action.sa_sigaction = Dispatch;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    if (sigaction(sig, &action, nullptr) != 0) std::abort();
  }
  return previous;
}

ThreadId GetCurrentThreadId() { return static_cast<ThreadId>(syscall(SYS_gettid)); }

bool ReadProcessMemory(std::uintptr_t address, void* buffer, std::size_t size) {
  iovec local{buffer, size};
  iovec remote{reinterpret_cast<void*>(address), size};
  return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

bool WriteProcessMemory(std::uintptr_t address, const void* buffer, std::size_t size) {
  iovec local{const_cast<void*>(buffer), size};
  iovec remote{reinterpret_cast<void*>(address), size};
  return process_vm_writev(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

StackBounds ReserveStackBounds() { return reserve; }

void NoteRunningOnReserveStack() {
#ifdef CERCHIO_ASAN
  __sanitizer_start_switch_fiber(nullptr, reinterpret_cast<const void*>(reserve.bottom), kReserveStackSize);
  __sanitizer_finish_switch_fiber(nullptr, nullptr, nullptr);
#endif
}

}  // namespace platform

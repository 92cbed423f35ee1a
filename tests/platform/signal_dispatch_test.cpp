// The platform's fault dispatch with real signals: what it leaves behind for the interrupted code
// (errno) and for the process (the signal actions it found).
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <cstdint>

#include "platform/exception_dispatch.h"

namespace platform {
namespace {

constexpr int kFaultSignals[] = {SIGFPE, SIGSEGV, SIGBUS, SIGILL};

struct sigaction CurrentAction(int sig) {
  struct sigaction action {};
  sigaction(sig, nullptr, &action);
  return action;
}

void Ignore(int) {}
void IgnoreWithInfo(int, siginfo_t*, void*) {}

std::int32_t DeclineAll(EXCEPTION_POINTERS*) { return EXCEPTION_CONTINUE_SEARCH; }

TEST(FaultDispatch, ANullFilterPutsBackTheActionsFoundAtTheFirstRegistration) {
  struct sigaction original[4];
  for (int i = 0; i < 4; ++i) original[i] = CurrentAction(kFaultSignals[i]);

  // Actions of every kind, as a host program or a sanitizer might have set them.
  struct sigaction made_up[4] = {};
  made_up[0].sa_handler = Ignore;
  made_up[0].sa_flags = SA_RESTART;
  made_up[1].sa_sigaction = IgnoreWithInfo;
  made_up[1].sa_flags = SA_SIGINFO | SA_NODEFER;
  made_up[2].sa_handler = SIG_IGN;
  made_up[3].sa_handler = SIG_DFL;
  for (int i = 0; i < 4; ++i) {
    sigemptyset(&made_up[i].sa_mask);
    ASSERT_EQ(sigaction(kFaultSignals[i], &made_up[i], nullptr), 0);
  }
  struct sigaction before[4];
  for (int i = 0; i < 4; ++i) before[i] = CurrentAction(kFaultSignals[i]);

  SetUnhandledExceptionFilter(DeclineAll);
  for (int i = 0; i < 4; ++i) {
    const struct sigaction now = CurrentAction(kFaultSignals[i]);
    EXPECT_TRUE((now.sa_flags & SA_SIGINFO) && (now.sa_flags & SA_ONSTACK)) << kFaultSignals[i];
    EXPECT_NE(reinterpret_cast<void*>(now.sa_sigaction), reinterpret_cast<void*>(before[i].sa_sigaction));
  }
  // A second registration replaces the filter; what comes back later is still the first state.
  SetUnhandledExceptionFilter(DeclineAll);
  SetUnhandledExceptionFilter(nullptr);
  for (int i = 0; i < 4; ++i) {
    const struct sigaction now = CurrentAction(kFaultSignals[i]);
    EXPECT_EQ(reinterpret_cast<void*>(now.sa_sigaction), reinterpret_cast<void*>(before[i].sa_sigaction))
        << kFaultSignals[i];
    EXPECT_EQ(now.sa_flags, before[i].sa_flags) << kFaultSignals[i];
  }
  for (int i = 0; i < 4; ++i) sigaction(kFaultSignals[i], &original[i], nullptr);
}

// A filter that resumes the interrupted code after a ud2, as the real one does after the SSE
// test, and on its way makes a memory copy fail, as its prefetch test may.
int errno_seen_in_filter = 0;

std::int32_t StepOverUd2(EXCEPTION_POINTERS* info) {
  CONTEXT& ctx = *info->ContextRecord;
  std::uint8_t opcode[2] = {};
  if (info->ExceptionRecord->ExceptionCode != EXCEPTION_ILLEGAL_INSTRUCTION ||
      !ReadProcessMemory(ctx.code_address, opcode, sizeof opcode) || opcode[0] != 0x0F || opcode[1] != 0x0B) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  std::uint8_t unreadable;
  ReadProcessMemory(0, &unreadable, 1);
  errno_seen_in_filter = errno;
  ctx.code_address += sizeof opcode;
  return EXCEPTION_CONTINUE_EXECUTION;
}

TEST(FaultDispatch, TheResumedCodeFindsItsErrnoAsItLeftIt) {
  SetUnhandledExceptionFilter(StepOverUd2);
  errno = ERANGE;
  asm volatile("ud2" : : : "memory");
  const int after = errno;
  SetUnhandledExceptionFilter(nullptr);
  EXPECT_EQ(errno_seen_in_filter, EFAULT) << "the failed copy inside the filter set errno";
  EXPECT_EQ(after, ERANGE);
}

}  // namespace
}  // namespace platform

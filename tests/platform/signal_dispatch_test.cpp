// The platform's fault dispatch with real signals: what it leaves behind for the interrupted code
// (errno) and for the process (the signal actions it found).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>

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

// A handler a host program had installed before the filter: it ends the process with a status
// that tells a fault the processor raised from a signal a process sent.
constexpr int kFaultSeenByHost = 42;
constexpr int kSignalSeenByHost = 43;
void HostHandler(int, siginfo_t* si, void*) { _exit(si->si_code > 0 ? kFaultSeenByHost : kSignalSeenByHost); }

// A read of a page that allows no access: a fault the processor raises.
void ReadInaccessiblePage() {
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(page, MAP_FAILED);
  static_cast<void>(*static_cast<volatile char*>(page));
}

void SendSegv() { raise(SIGSEGV); }

// In a child: the host's handler, then the filter over it, which declines what `fault` raises.
void DeclineOverHostHandler(void (*fault)()) {
  struct sigaction host {};
  host.sa_sigaction = HostHandler;
  host.sa_flags = SA_SIGINFO;
  sigemptyset(&host.sa_mask);
  sigaction(SIGSEGV, &host, nullptr);
  SetUnhandledExceptionFilter(DeclineAll);
  fault();
  _exit(0);
}

TEST(FaultDispatch, ADeclinedFaultGoesToTheActionInstalledBeforeTheFilter) {
  EXPECT_EXIT(DeclineOverHostHandler(ReadInaccessiblePage), ::testing::ExitedWithCode(kFaultSeenByHost), "");
  EXPECT_EXIT(DeclineOverHostHandler(SendSegv), ::testing::ExitedWithCode(kSignalSeenByHost), "");
}

// In a fresh process, which has never registered a filter: a host's alternate signal stack, the
// filter registered over it and removed. The exit status says what was found: 0 when the
// dispatch had its own stack while registered and the host's came back.
constexpr int kHostStackKept = 1;
constexpr int kHostStackLost = 2;
void RegisterAndRemoveOverHostStack(void* host_stack, std::size_t size) {
  const stack_t host{host_stack, 0, size};
  sigaltstack(&host, nullptr);
  SetUnhandledExceptionFilter(DeclineAll);
  stack_t during{};
  sigaltstack(nullptr, &during);
  SetUnhandledExceptionFilter(nullptr);
  stack_t after{};
  sigaltstack(nullptr, &after);
  if (during.ss_sp == host_stack) _exit(kHostStackKept);
  if (after.ss_sp != host_stack || after.ss_size != size || (after.ss_flags & SS_DISABLE) != 0) _exit(kHostStackLost);
  _exit(0);
}

TEST(FaultDispatch, RemovalPutsBackTheAlternateStackFoundAtTheFirstRegistration) {
  // Re-executed rather than forked: a forked child would inherit this process's registrations.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  alignas(16) static char host_stack[64 << 10];
  EXPECT_EXIT(RegisterAndRemoveOverHostStack(host_stack, sizeof host_stack), ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, "fast");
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

// What the filter declines is left to the action that was there before it, and so is a fault
// signal sent from outside: with the default action before it, the process ends by the signal, as
// it would without the dispatch. (A sanitizer's own handler is set aside here for the default one;
// the alarm ends a child whose fault would otherwise run again for ever.)
TEST(FaultDispatchDeathTest, WhatTheFilterDeclinesEndsTheProcessByItsSignal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(10);
        signal(SIGILL, SIG_DFL);
        SetUnhandledExceptionFilter(DeclineAll);
        asm volatile("ud2" : : : "memory");
        std::exit(0);
      },
      testing::KilledBySignal(SIGILL), "");
  EXPECT_EXIT(
      {
        alarm(10);
        signal(SIGFPE, SIG_DFL);
        SetUnhandledExceptionFilter(DeclineAll);
        raise(SIGFPE);
        std::exit(0);
      },
      testing::KilledBySignal(SIGFPE), "");
}

}  // namespace
}  // namespace platform

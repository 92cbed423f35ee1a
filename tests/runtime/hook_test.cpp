// The formatter as the report meets it, in a program of its own: once with its debug
// information, once with the debug information stripped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/report_addresses.h"
#include "tests/support/child_process.h"

namespace {

// What the probe named by the argument `which` writes, and its status where that is not 0.
std::string RunProbe(const char* which) {
  int fds[2];
  if (pipe(fds) != 0) return "pipe failed";
  const auto deadline = child_process::Clock::now() + child_process::kHangGuard;
  const pid_t pid = child_process::Start(child_process::CommandFor(child_process::Argument(which)),
                                         {child_process::kClosed, fds[1], STDERR_FILENO});
  close(fds[1]);
  std::string out;
  child_process::Drain(fds[0], out, deadline);
  close(fds[0]);
  const child_process::Ending ending = child_process::Reap(pid, deadline);
  if (!ending.exited || ending.status != 0) out += "exit status " + std::to_string(ending.status);
  return out;
}

// The probe's file has a name of its own: what makes its routine described is the mark of the
// dialogue's code, and its file is shown by its bare name.
TEST(LineInfoHook, NamesTheDialoguesCodeAloneAndKeepsItselfInstalled) {
  const std::string out = RunProbe("probe");
  EXPECT_EQ(support::mask_addresses(out),
            "  $XXXXXXXX  Dialogue,  line 16 of line_info_probe.cpp\n"
            "  $XXXXXXXX  Dialogue,  line 16 of line_info_probe.cpp\n"
            "  $XXXXXXXX\n"
            "line info\n");
}

TEST(LineInfoHook, FallsBackToPlainLinesForGoodWhenTheTableIsMissing) {
  const std::string out = RunProbe("stripped-probe");
  EXPECT_EQ(support::mask_addresses(out), "  $XXXXXXXX\n  $XXXXXXXX\n  $XXXXXXXX\nplain\n");
}

}  // namespace

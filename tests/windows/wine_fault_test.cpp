// The fault filter under Wine: each processor fault of the test program ends as its run-time
// error, with the report's walk from the faulting routine.
#include <gtest/gtest.h>

#include "dialogue_text.h"
#include "run_cerchio.h"
#include "tests/windows/wine_session.h"

namespace {

using namespace e2e;

// The fault program writes the floating-point mode the stop finds before the report: the
// start-up's after a fault whose row resets the unit, its own after one that does not.
std::string ModeLine(bool reset) {
  return std::string(reset ? "x87 CW 1372, MXCSR 00001900" : "x87 CW 1E72, MXCSR 00007900") + kCrLf;
}

std::string Report(int code, int frame_lines) {
  std::string text = "Runtime error " + std::to_string(code) + " at $XXXXXXXX" + kCrLf + "  $XXXXXXXX" + kCrLf;
  for (int i = 0; i < frame_lines; ++i) text += "  $XXXXXXXX" + kCrLf;
  return text + kCrLf;
}

TEST(WineFaults, EachFaultEndsAsItsRunTimeError) {
  std::string why;
  if (!wine_test::CanRun(why)) GTEST_SKIP() << "not run: " << why;
  struct Case {
    const char* choice;
    const char* what;
    int code;
    int frame_lines;  // the faulting routine's return into main, main's into the start-up
    bool reset;
  };
  const Case cases[] = {
      {"n", "access violation", 216, 2, true},
      {"d", "integer division by zero", 200, 2, true},
      {"i", "illegal instruction", 216, 2, true},
      {"o", "x87 overflow", 205, 2, true},
      {"v", "x87 invalid operation", 207, 2, true},
      {"h", "privileged instruction", 218, 2, false},
      {"a", "a code outside the table", 217, 2, true},
      // The walk passes the routine whose link was broken and stops at the fault in reading
      // the frame that link leads to.
      {"w", "a fault with a broken frame link", 200, 2, true},
  };
  for (const Case& c : cases) {
    const RunResult r = run_cerchio(In::Pipe, Out::Pipe, c.choice);
    EXPECT_TRUE(SameBytes(r.out, exactly(ModeLine(c.reset) + Report(c.code, c.frame_lines)))) << c.what;
    EXPECT_TRUE(r.exited && r.status == c.code) << c.what << ": " << describe(r);
  }
}

TEST(WineFaults, AStackOverflowIsNotCaughtUnderWine) {
  GTEST_SKIP() << "not run under Wine: a stack overflow ends the process before any filter runs; run-time error "
                  "202 is checked on Windows only";
}

TEST(WineFaults, DeclinedFaultsAreCheckedOnLinuxOnly) {
  GTEST_SKIP() << "not run under Wine: a declined fault starts Wine's debugger, which writes to standard output";
}

}  // namespace

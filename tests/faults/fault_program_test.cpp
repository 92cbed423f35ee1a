// Processor faults other than the dialogue's overflow, provoked by the test-only fault program:
// each ends with its run-time error number, the report and that number as exit status, never as a
// crash. The program's routines all keep frames, so the number of frame lines is exact.
#include <gtest/gtest.h>

#include <csignal>

#include <ostream>
#include <string>
#include <string_view>

#include "run_cerchio.h"

namespace e2e {
namespace {

const std::string kCrLf = "\r\n";
const std::string kFrameLine = "  $XXXXXXXX" + kCrLf;

// The whole output of a run that writes nothing but the report: the first line, the location,
// `frames` frame lines, the empty line.
std::string Report(int code, int frames) {
  std::string text = "Runtime error " + std::to_string(code) + " at $XXXXXXXX" + kCrLf + kFrameLine;
  for (int i = 0; i < frames; ++i) text += kFrameLine;
  return text + kCrLf;
}

struct Fault {
  const char* name;
  const char* choice;  // the fault program's input
  int code;
  int frames;
};

void PrintTo(const Fault& c, std::ostream* os) { *os << c.name; }

const Fault kFaults[] = {
    // The faulting routine's return into the program's main, and main's into the start-up code.
    {"null_pointer_read", "n", 216, 2},
    {"integer_division_by_zero", "d", 200, 2},
    {"illegal_instruction", "i", 216, 2},
    // The report is written although the stack is used up; the walk meets its limit first.
    {"unbounded_recursion", "r", 202, 257},
    // The walk faults on the frame after the one whose link was broken: it ends there, the report
    // goes on with its empty line, and the first error stays the run's.
    {"read_fault_while_walking_frames", "w", 200, 2},
};

class FaultTest : public ::testing::TestWithParam<Fault> {};

// Integer division by zero traps on x86 and yields 0 on 64-bit ARM.
bool RaisedOnThisProcessor(const Fault& c) {
#if defined(__aarch64__)
  return std::string_view(c.choice) != "d" && std::string_view(c.choice) != "w";
#else
  (void)c;
  return true;
#endif
}

TEST_P(FaultTest, EndsWithItsRunTimeError) {
  const Fault& c = GetParam();
  if (!RaisedOnThisProcessor(c)) GTEST_SKIP() << "not run: integer division by zero is not raised on this processor";
  const RunResult r = run_cerchio(In::Pipe, Out::Pipe, std::string(c.choice) + "\n");
  EXPECT_EQ(r.out, Report(c.code, c.frames)) << escaped(r.out);
  EXPECT_EQ(r.err, "") << escaped(r.err);
  EXPECT_TRUE(r.exited && r.status == c.code && !r.timed_out) << describe(r);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// On a terminal the walk stops after nine lines.
TEST(FaultOnATerminal, UnboundedRecursionWalksNineFrames) {
  const RunResult r = run_cerchio_pty({{"", "r\n"}});
  EXPECT_EQ(r.out, Report(202, 9)) << escaped(r.out);
  EXPECT_TRUE(r.exited && r.status == 202 && !r.timed_out) << describe(r);
}

// A fault of a thread other than the dialogue's is left to the system: the process dies of it,
// with no report and nothing flushed.
TEST(FaultOfAnotherThread, TakesTheDefaultAction) {
  const RunResult r = run_cerchio(In::Pipe, Out::Pipe, "t\n");
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(!r.exited && r.signal == SIGSEGV) << describe(r);
}

// Without a fault the program ends normally: the reports above come from the faults alone.
TEST(FaultProgram, WithoutAFaultEndsNormally) {
  const RunResult r = run_cerchio(In::Pipe, Out::Pipe, "x\n");
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.exited && r.status == 0) << describe(r);
}

}  // namespace
}  // namespace e2e

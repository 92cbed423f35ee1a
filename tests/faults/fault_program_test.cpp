// Processor faults other than the dialogue's overflow, provoked by the test-only fault program:
// each ends with its run-time error number, the report and that number as exit status, never as a
// crash, and with the floating-point mode its row gives; or, where the filter declines, with the
// system's default action. The program's routines all keep frames, so the number of frame lines
// is exact.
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

// The report: the first line, the location, `frames` frame lines, the empty line.
std::string Report(int code, int frames) {
  std::string text = "Runtime error " + std::to_string(code) + " at $XXXXXXXX" + kCrLf + kFrameLine;
  for (int i = 0; i < frames; ++i) text += kFrameLine;
  return text + kCrLf;
}

// The line the program's exit procedure writes before the report: the x87 control word and MXCSR
// as the stop finds them.
enum class Mode {
  kStartUp,  // reset by the stop: Default8087CW 0x1332, whose reserved bit 6 reads back as 1, and 0x1900
  kProgram,  // left as the program set it before the fault: 0x1E32 and 0x7900
};

std::string ModeLine(Mode mode) {
#if defined(__aarch64__)
  // The software unit has no mode words to show; the program writes none.
  (void)mode;
  return "";
#else
  return std::string(mode == Mode::kStartUp ? "x87 CW 1372, MXCSR 00001900" : "x87 CW 1E72, MXCSR 00007900") + kCrLf;
#endif
}

struct Fault {
  const char* name;
  const char* choice;  // the fault program's input
  int code;            // the run-time error; 0 where the filter declines and the process dies of `signal`
  int frames;
  Mode mode;
  int signal = 0;
};

void PrintTo(const Fault& c, std::ostream* os) { *os << c.name; }

const Fault kFaults[] = {
    // The faulting routine's return into the program's main, and main's into the start-up code.
    {"null_pointer_read", "n", 216, 2, Mode::kStartUp},
    {"null_pointer_write", "s", 216, 2, Mode::kStartUp},
    // A general-protection fault that is no privileged instruction.
    {"non_canonical_address_read", "g", 216, 2, Mode::kStartUp},
    {"integer_division_by_zero", "d", 200, 2, Mode::kStartUp},
    {"x87_division_by_zero", "z", 200, 2, Mode::kStartUp},
    {"x87_overflow_on_store", "o", 205, 2, Mode::kStartUp},
    {"x87_invalid_operation", "v", 207, 2, Mode::kStartUp},
    {"x87_register_stack_overflow", "k", 207, 2, Mode::kStartUp},
    {"illegal_instruction", "i", 216, 2, Mode::kStartUp},
    {"privileged_instruction_hlt", "h", 218, 2, Mode::kProgram},
    {"privileged_instruction_cli", "c", 218, 2, Mode::kProgram},
    // The report is written although the stack is used up; the walk meets its limit first.
    {"unbounded_recursion", "r", 202, 257, Mode::kProgram},
    // The walk faults on the frame after the one whose link was broken: it ends there, the report
    // goes on with its empty line, and the first error stays the run's.
    {"read_fault_while_walking_frames", "w", 200, 2, Mode::kStartUp},
    // Declined: no report, nothing flushed.
    {"fault_while_sixteen_are_pending", "q", 0, 0, Mode::kProgram, SIGSEGV},
    {"fault_of_another_thread", "t", 0, 0, Mode::kProgram, SIGSEGV},
};

class FaultTest : public ::testing::TestWithParam<Fault> {};

// Rows that only an x86 processor raises: integer division by zero yields 0 on 64-bit ARM, which
// has neither an x87 nor the privileged instructions and address forms below.
bool RaisedOnThisProcessor(const Fault& c) {
#if defined(__aarch64__)
  return std::string_view("dwgzovkhc").find(c.choice[0]) == std::string_view::npos;
#else
  (void)c;
  return true;
#endif
}

TEST_P(FaultTest, EndsAsItsRowSays) {
  const Fault& c = GetParam();
  if (!RaisedOnThisProcessor(c)) GTEST_SKIP() << "not run: " << c.name << " is not raised on this processor";
  const RunResult r = run_cerchio(In::Pipe, Out::Pipe, std::string(c.choice) + "\n");
  if (c.code == 0) {
    // Under an emulator the death is announced on standard error by the emulator itself.
    EXPECT_TRUE(r.err.empty() || r.err.starts_with("qemu: uncaught target signal")) << escaped(r.err);
    EXPECT_EQ(r.out, "") << escaped(r.out);
    EXPECT_TRUE(!r.exited && r.signal == c.signal && !r.timed_out) << describe(r);
    return;
  }
  EXPECT_EQ(r.err, "") << escaped(r.err);
  EXPECT_EQ(r.out, ModeLine(c.mode) + Report(c.code, c.frames)) << escaped(r.out);
  EXPECT_TRUE(r.exited && r.status == c.code && !r.timed_out) << describe(r);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// On a terminal the walk stops after nine lines.
TEST(FaultOnATerminal, UnboundedRecursionWalksNineFrames) {
  const RunResult r = run_cerchio_pty({{"", "r\n"}});
  EXPECT_EQ(r.out, ModeLine(Mode::kProgram) + Report(202, 9)) << escaped(r.out);
  EXPECT_TRUE(r.exited && r.status == 202 && !r.timed_out) << describe(r);
}

// Without a fault the program ends normally, in the mode it set: the reports above come from the
// faults alone, and the start-up mode in them from the stop.
TEST(FaultProgram, WithoutAFaultEndsNormally) {
  const RunResult r = run_cerchio(In::Pipe, Out::Pipe, "x\n");
  EXPECT_EQ(r.out, ModeLine(Mode::kProgram)) << escaped(r.out);
  EXPECT_TRUE(r.exited && r.status == 0) << describe(r);
}

}  // namespace
}  // namespace e2e

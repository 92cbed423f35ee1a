// Processor faults other than the dialogue's overflow, provoked by the test-only fault program:
// each ends with its run-time error number, the report and that number as exit status, never as a
// crash, and with the floating-point mode its row gives; or, where the filter declines, with the
// system's default action. The program's routines all keep frames, so the number of frame lines
// is exact. Each row's number comes from a fault the processor (or on 64-bit ARM, the software
// unit) really raised.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/linux/address_sanitizer.h"
#include "run_cerchio.h"
#include "tests/faults/fault_rows.h"

namespace e2e {
namespace {

using fault_rows::Mode;
using fault_rows::Row;

using fault_rows::kThisSystem;

class FaultTest : public ::testing::TestWithParam<Row> {};

TEST_P(FaultTest, EndsAsItsRowSays) {
  const Row& row = GetParam();
  if (!fault_rows::Raises(kThisSystem, row)) GTEST_SKIP() << "not run: " << row.name << " is not raised here: " << row.elsewhere;
  const RunResult r = run_cerchio(In::Pipe, Out::Pipe, std::string(row.input) + "\n");
  if (row.code == 0) {
    EXPECT_EQ(r.out, "") << escaped(r.out);
#ifdef CERCHIO_ASAN
    // The declined fault goes on to the action installed before the program's filter: here the
    // address sanitizer's, which reports the fault and ends the process with its own status.
    EXPECT_TRUE(r.err.starts_with("AddressSanitizer:DEADLYSIGNAL") && r.err.find("SEGV") != std::string::npos)
        << escaped(r.err);
    EXPECT_TRUE(r.exited && r.status == 1 && !r.timed_out) << describe(r);
#else
    // Under an emulator the death is announced on standard error by the emulator itself.
    EXPECT_TRUE(r.err.empty() || r.err.starts_with("qemu: uncaught target signal")) << escaped(r.err);
    EXPECT_TRUE(!r.exited && r.signal == row.signal && !r.timed_out) << describe(r);
#endif
    return;
  }
  const int code = fault_rows::ExpectedCode(row, kThisSystem);
  EXPECT_EQ(r.err, "") << escaped(r.err);
  EXPECT_EQ(r.out, fault_rows::Output(row, kThisSystem)) << escaped(r.out);
  EXPECT_TRUE(r.exited && r.status == code && !r.timed_out) << describe(r);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest, ::testing::ValuesIn(fault_rows::kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A fault signal with a code no instruction of this processor comes with, sent by the program to
// its own thread: the rows of the signal table that nothing else raises here, each through the
// platform's dispatch, the filter and the stop. The walk starts from the sending routine's frame.
struct RaisedSignal {
  const char* name;
  const char* input;  // the signal and its code in hexadecimal
  int number;
  Mode mode;
  const char* not_under_emulator = nullptr;  // why a build run under qemu cannot take it
};

void PrintTo(const RaisedSignal& c, std::ostream* os) { *os << c.name; }

const RaisedSignal kRaisedSignals[] = {
    {"integer_overflow", "#0802", 215, Mode::kProgram},         // SIGFPE, FPE_INTOVF
    {"subscript_out_of_range", "#0808", 201, Mode::kProgram},   // SIGFPE, FPE_FLTSUB
    {"unknown_floating_point_fault", "#080E", 207, Mode::kStartUp},  // SIGFPE, a code without a name of its own
    {"privileged_opcode", "#0405", 218, Mode::kProgram},        // SIGILL, ILL_PRVOPC
    {"privileged_register", "#0406", 218, Mode::kProgram},      // SIGILL, ILL_PRVREG
    {"bus_error", "#0702", 216, Mode::kStartUp,  // SIGBUS, BUS_ADRERR
     "qemu's user-mode emulator (7.2: qemu-aarch64, qemu-riscv64, qemu-s390x) takes a SIGBUS sent to the "
     "program for a fault of its own and stops on an assertion"},
};

class RaisedSignalTest : public ::testing::TestWithParam<RaisedSignal> {};

TEST_P(RaisedSignalTest, EndsAsItsRowSays) {
  const RaisedSignal& c = GetParam();
  if ((kThisSystem & fault_rows::kEmbedded) != 0) {
    GTEST_SKIP() << "not run: the WebAssembly program receives no signals: its faults are the engine's traps";
  }
  if ((kThisSystem & fault_rows::kUnderQemu) != 0 && c.not_under_emulator != nullptr) {
    GTEST_SKIP() << "not run: " << c.not_under_emulator;
  }
  const RunResult r = run_cerchio(In::Pipe, Out::Pipe, c.input);
  EXPECT_EQ(r.err, "") << escaped(r.err);
  EXPECT_EQ(r.out, fault_rows::ModeLine(c.mode, kThisSystem) + report(c.number, kAddressLine, 2)) << escaped(r.out);
  EXPECT_TRUE(r.exited && r.status == c.number && !r.timed_out) << describe(r);
}

INSTANTIATE_TEST_SUITE_P(Signals, RaisedSignalTest, ::testing::ValuesIn(kRaisedSignals),
                         [](const auto& info) { return std::string(info.param.name); });

// On a terminal the walk stops after nine lines.
TEST(FaultOnATerminal, UnboundedRecursionWalksNineFrames) {
  const RunResult r = run_cerchio_pty({{"", "r\n"}});
  EXPECT_EQ(r.out, fault_rows::ModeLine(Mode::kProgram, kThisSystem) + report(202, kAddressLine, 9)) << escaped(r.out);
  EXPECT_TRUE(r.exited && r.status == 202 && !r.timed_out) << describe(r);
}

// Without a fault the program ends normally, in the mode it set: the reports above come from the
// faults alone, and the start-up mode in them from the stop.
TEST(FaultProgram, WithoutAFaultEndsNormally) {
  const RunResult r = run_cerchio(In::Pipe, Out::Pipe, "x\n");
  EXPECT_EQ(r.out, fault_rows::ModeLine(Mode::kProgram, kThisSystem)) << escaped(r.out);
  EXPECT_TRUE(r.exited && r.status == 0) << describe(r);
}

}  // namespace
}  // namespace e2e

// The fault filter under Wine: each processor fault of the test program ends as its run-time
// error, with the report's walk from the faulting routine (the rows the Linux suites run too), and
// every exception code of the filter's table, raised through the system's own dispatch, ends as
// the run-time error its row gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <ostream>
#include <string>
#include <string_view>

#include "dialogue_text.h"
#include "run_cerchio.h"
#include "tests/faults/fault_rows.h"
#include "tests/support/not_run.h"
#include "tests/support/x87_traps.h"

namespace {

using namespace e2e;
using fault_rows::Mode;
using fault_rows::Row;

constexpr fault_rows::System kThisSystem = WINDOWS_BITS == 64 ? fault_rows::kWindowsX86_64 : fault_rows::kWindowsI686;

class WineFaults : public ::testing::TestWithParam<Row> {
};

// Where a Wine loader delivers a fault as another exception than Windows raises, so that the run
// ends as the program's table maps the exception it gets. Seen in Wine's exception trace
// (WINEDEBUG=+seh).
struct WineDelivery {
  const char* row;
  fault_rows::System system;
  int code;
  const char* why;
};

constexpr WineDelivery kWineDeliveries[] = {
    {"assertion_failure", fault_rows::kWindowsI686, 216,
     "Wine's 32-bit loader delivers the assertion interrupt (int 0x2c) as an access violation, 0xC0000005, "
     "where Windows raises 0xC0000420; the program ends with the access violation's run-time error 216"},
};

// The run-time error the row ends with under Wine on this system.
int CodeUnderWine(const Row& row) {
  for (const WineDelivery& d : kWineDeliveries) {
    if (d.system == kThisSystem && std::string_view(d.row) == row.name) {
      std::cout << "stated exception (Wine): " << d.why << std::endl;
      return d.code;
    }
  }
  return row.code;
}

TEST_P(WineFaults, EndsAsItsRowSays) {
  const Row& row = GetParam();
  if (!fault_rows::Raises(kThisSystem, row)) GTEST_SKIP() << "not run under Wine: " << row.name << ": " << row.elsewhere;
  const std::string_view name = row.name;
  if ((name.starts_with("floating_point_") || name.starts_with("x87_")) && !x87_traps::DeferredAsTheProcessorDoes()) {
    CERCHIO_NOT_RUN(x87_traps::kOnlyAtFwait, not_run::Cause::kBeyondThisMachine);
  }
  const int code = CodeUnderWine(row);
  const RunResult r = run_cerchio(In::Pipe, Out::Pipe, row.input);
  EXPECT_TRUE(SameBytes(r.out, exactly(fault_rows::ModeLine(row.mode, kThisSystem) +
                                       report(code, kAddressLine, row.frame_lines))));
  EXPECT_TRUE(r.exited && r.status == code) << describe(r);
}

INSTANTIATE_TEST_SUITE_P(Rows, WineFaults, ::testing::ValuesIn(fault_rows::kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The program's handlers removed put back the top-level filter that a host had installed before
// them; the run then ends normally, with the program's mode.
TEST(WineHandlers, RemovalPutsBackThePreviousTopLevelFilter) {
  const RunResult r = run_cerchio(In::Pipe, Out::Pipe, "f");
  EXPECT_TRUE(SameBytes(r.out, exactly(std::string("top-level filter put back") + kCrLf +
                                       fault_rows::ModeLine(Mode::kProgram, kThisSystem))));
  EXPECT_TRUE(r.exited && r.status == 0) << describe(r);
}

// An exception code raised with RaiseException, and the run-time error and reset its row gives.
struct RaisedCode {
  const char* name;
  std::uint32_t code;
  int number;
  Mode mode;
};

void PrintTo(const RaisedCode& c, std::ostream* os) { *os << c.name; }

const RaisedCode kRaisedCodes[] = {
    {"access_violation", 0xC0000005, 216, Mode::kStartUp},
    {"illegal_instruction", 0xC000001D, 216, Mode::kStartUp},
    {"array_bounds_exceeded", 0xC000008C, 201, Mode::kProgram},
    {"flt_denormal_operand", 0xC000008D, 206, Mode::kStartUp},
    {"flt_divide_by_zero", 0xC000008E, 200, Mode::kStartUp},
    {"flt_inexact_result", 0xC000008F, 207, Mode::kStartUp},
    {"flt_invalid_operation", 0xC0000090, 207, Mode::kStartUp},
    {"flt_overflow", 0xC0000091, 205, Mode::kStartUp},
    {"flt_stack_check", 0xC0000092, 207, Mode::kStartUp},
    {"flt_underflow", 0xC0000093, 206, Mode::kStartUp},
    {"int_divide_by_zero", 0xC0000094, 200, Mode::kStartUp},
    {"int_overflow", 0xC0000095, 215, Mode::kProgram},
    {"priv_instruction", 0xC0000096, 218, Mode::kProgram},
    {"stack_overflow", 0xC00000FD, 202, Mode::kProgram},
    {"control_c_exit", 0xC000013A, 217, Mode::kStartUp},
    // Codes without a row: of the error severity, and below it.
    {"lowest_error_code", 0xC0000000, 217, Mode::kStartUp},
    {"other_error_code", 0xE06D7363, 217, Mode::kStartUp},
    {"highest_code", 0xFFFFFFFF, 217, Mode::kStartUp},
    {"breakpoint", 0x80000003, 255, Mode::kStartUp},
    {"highest_code_below_errors", 0xBFFFFFFF, 255, Mode::kStartUp},
    {"code_zero", 0x00000000, 255, Mode::kStartUp},
};

class RaisedCodeTest : public ::testing::TestWithParam<RaisedCode> {
};

// The report of a raised code starts in the system's own code, whose frames are its own affair:
// the walk's lines are counted by what the system left, so any number of them is accepted.
::testing::AssertionResult IsReportWithAnyWalk(const std::string& got, const std::string& mode_line, int number) {
  // The first report with as many frame lines as fill the bytes got.
  std::string expected = mode_line + report(number, kAddressLine, 0);
  for (int frames = 1; expected.size() < got.size(); ++frames) expected = mode_line + report(number, kAddressLine, frames);
  if (got == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got:\n" << escaped(got) << "\nexpected a report like:\n" << escaped(expected);
}

TEST_P(RaisedCodeTest, EndsAsItsRowSays) {
  const RaisedCode& c = GetParam();
  char input[16];
  std::snprintf(input, sizeof input, "#%08X", static_cast<unsigned>(c.code));
  const RunResult r = run_cerchio(In::Pipe, Out::Pipe, input);
  EXPECT_TRUE(IsReportWithAnyWalk(r.out, fault_rows::ModeLine(c.mode, kThisSystem), c.number));
  EXPECT_TRUE(r.exited && r.status == c.number) << describe(r);
}

INSTANTIATE_TEST_SUITE_P(Codes, RaisedCodeTest, ::testing::ValuesIn(kRaisedCodes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

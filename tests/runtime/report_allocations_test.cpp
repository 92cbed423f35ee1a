// A report names its source line without a single heap allocation: the calculator, linked with
// the allocation counter, is run to a processor fault in the dialogue (an area beyond a double,
// 205 at the statement that prints it) and to a failed check (a radius that is not a number, 106),
// and its count after start-up, taken at the exit after the report, must be zero. The report
// itself must be the one the plain program writes, source line included.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "dialogue_text.h"
#include "run_cerchio.h"

namespace e2e {
namespace {

struct Case {
  const char* name;
  const char* input;
  std::string before;  // the dialogue's text ahead of the report
  int code;
  const int* line;     // the statement the report names
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ReportAllocations : public testing::TestWithParam<Case> {};

TEST_P(ReportAllocations, NoneAfterStartUp) {
  const Case& c = GetParam();
  const RunResult r = run_cerchio(In::Pipe, Out::Pipe, c.input);
  ASSERT_TRUE(r.exited) << describe(r);
  EXPECT_EQ(r.status, c.code);
  EXPECT_TRUE(SameBytes(r.out, ends_in_report(c.before, c.code, *c.line)));
  EXPECT_EQ(r.err, "the counter's own check: 1\nheap allocations after start-up: 0\n") << escaped(r.err);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReportAllocations,
    testing::Values(Case{"fault_at_the_area_line", "1e200\n", kPrompt + "L'area del cerchio risulta:  ", 205, &kLineWriteArea},
                    Case{"failed_check_at_the_radius_line", "abc\n", kPrompt, 106, &kLineReadRadius}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e

// Radii and areas beyond the range of a double end the run with run-time error 205 at the points
// where the dialogue next reads the value that failed to store, or inside the conversion of the
// typed text; tiny values pass silently. Checked through a pipe and on a terminal, because the
// label of an area cut short lands on different sides of the report.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "dialogue_text.h"
#include "run_cerchio.h"
#include "overflow_points.h"
#include "tests/support/not_run.h"

namespace e2e {
namespace {

class OverflowTest : public ::testing::TestWithParam<Overflow> {
 protected:
  // A radius that fails to store traps at the next x87 instruction; unoptimised code reaches
  // that one only on the statement after the read.
  static bool Runs(const Overflow& c) { return !(not_run::kUnoptimised && c.point == Point::Radius); }
  static constexpr const char* kWhy =
      "unoptimised, the failed store of the radius traps at the next x87 instruction, which stands on a later "
      "statement than the read; the optimised builds check where it surfaces";
};

TEST_P(OverflowTest, ThroughAPipe) {
  const Overflow& c = GetParam();
  if (!Runs(c)) CERCHIO_NOT_RUN(kWhy, not_run::Cause::kBeyondThisMachine);
  const std::string input = std::string(c.radius) + "\nn\n\n";
  ExpectRun(run_cerchio(In::Pipe, Out::Pipe, input), ExpectedFor(c.point).pipe, 205);
}

TEST_P(OverflowTest, OnATerminal) {
  const Overflow& c = GetParam();
  if (!Runs(c)) CERCHIO_NOT_RUN(kWhy, not_run::Cause::kBeyondThisMachine);
  ExpectRun(run_cerchio_pty({{kPrompt, std::string(c.radius) + "\r\n"}}), ExpectedFor(c.point).terminal, 205);
}

INSTANTIATE_TEST_SUITE_P(Radii, OverflowTest, ::testing::ValuesIn(kOverflows),
                         [](const auto& info) { return std::string(info.param.name); });

struct Calculation {
  const char* name;
  const char* radius;
  const char* area;
  const char* perimeter;
};

void PrintTo(const Calculation& c, std::ostream* os) { *os << c.name; }

// Values at the edges of the range that must not trap: the largest radius whose area still fits,
// and radii whose results underflow to zero or to a denormal.
const std::vector<Calculation> kNoOverflow = {
    {"largest_radius_with_an_area", "7.564545572282617e153", " 1.79769313486232E+308", " 4.75294415952565E+154"},
    {"area_underflows_to_zero", "1e-200", " 0.000", " 0.000"},
    {"radius_underflows_to_zero", "1e-400", " 0.000", " 0.000"},
    {"radius_is_a_denormal", "1e-320", " 0.000", " 0.000"},
};

class NoOverflowTest : public ::testing::TestWithParam<Calculation> {};

TEST_P(NoOverflowTest, DialogueGoesOn) {
  const Calculation& c = GetParam();
  const std::string input = std::string(c.radius) + "\nn\n\n";
  ExpectRun(run_cerchio(In::Pipe, Out::Pipe, input), exactly(pass(c.area, c.perimeter) + kQuestion + kClosing), 0);
}

TEST_P(NoOverflowTest, OnATerminal) {
  const Calculation& c = GetParam();
  ExpectRun(run_cerchio_pty({{kPrompt, std::string(c.radius) + "\r\n"}, {kQuestion, "n\r\n"}, {kFinalPrompt, "\r\n"}}),
            exactly(pass(c.area, c.perimeter) + kQuestion + kClosing), 0);
}

INSTANTIATE_TEST_SUITE_P(Radii, NoOverflowTest, ::testing::ValuesIn(kNoOverflow),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing in a calculation leaves the mode changed: after several, an overflowing area still
// traps where it should.
TEST(OverflowAfterCalculations, StillEndsWith205) {
  const std::string calculations = "5\ns\n1e20\ns\n-3\ns\n7.564545572282617e153\ns\n1e-320\ns\n";
  const std::string before = pass("78.540", "31.416") + kQuestion +
                             pass(" 3.14159265358979E+040", "628318530717959000000.000") + kQuestion +
                             pass("28.274", "-18.850") + kQuestion +
                             pass(" 1.79769313486232E+308", " 4.75294415952565E+154") + kQuestion +
                             pass(" 0.000", " 0.000") + kQuestion;
  ExpectRun(run_cerchio(In::Pipe, Out::Pipe, calculations + "1e200\n"),
            Around(before + kPrompt + kAreaLabel, Reports(location_lines(kLineWriteArea)), ""), 205);
}

}  // namespace
}  // namespace e2e

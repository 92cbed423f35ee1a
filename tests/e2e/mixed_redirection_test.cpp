// One standard handle on a terminal and the other redirected, as a user gets with
// `printf '5\nn\n\n' | cerchio` at a shell, or with `cerchio > file` and the answers typed. What
// decides each behaviour is the handle it belongs to: the end of input by the input's kind, the
// moment text reaches the handle and the report's place by the output's.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "dialogue_text.h"
#include "overflow_points.h"
#include "run_cerchio.h"
#include "tests/support/dialogue_case.h"

namespace e2e {
namespace {

using MixedCase = support::DialogueCase;

const std::string kFive = pass("78.540", "31.416");
// Input from a pipe, output on a terminal: the terminal's screen, byte for byte.
const std::vector<MixedCase> kPipeToTerminal = {
    {"normal_run", "5\nn\n\n", exactly(kFive + kQuestion + kClosing), 0},
    // The input's end at the question is a pipe's: the run ends as after "N", once.
    {"end_of_input_at_question", "5\n", exactly(kFive + kQuestion + kClosing), 0},
    {"letters", "abc\n", ends_in_report(kPrompt, 106, kLineReadRadius), 106},
    // The output is a console: the prompt went out with its statement, the area label waits in
    // Output's buffer and comes after the report.
    {"area_overflow", "1e200\nn\n\n", ExpectedFor(Point::Area).terminal, 205},
};

class PipeToTerminal : public ::testing::TestWithParam<MixedCase> {};

TEST_P(PipeToTerminal, ScreenShowsExactBytes) {
  const MixedCase& c = GetParam();
  ExpectRun(run_cerchio(In::Pipe, Out::Terminal, c.input), c.out, c.status);
}

INSTANTIATE_TEST_SUITE_P(Mixed, PipeToTerminal, ::testing::ValuesIn(kPipeToTerminal),
                         [](const auto& info) { return std::string(info.param.name); });

const std::string kEof = "\x04";  // VEOF at the start of a line: a read of 0 bytes

// Input typed on a terminal, output to a file: the file's bytes. The screen shows nothing at all:
// no prompt reaches a file before its buffer fills or the run ends.
const std::vector<MixedCase> kTerminalToFile = {
    {"normal_run", "5\nn\n\n", exactly(kFive + kQuestion + kClosing), 0},
    // The input's end at the question is a console's: it does not answer, the question comes again
    // once the line is finished by one more, which is discarded.
    {"end_of_input_at_question", "5\n" + kEof + "s\nn\n\n", exactly(kFive + kQuestion + kQuestion + kClosing), 0},
    {"letters", "abc\n", ends_in_report(kPrompt, 106, kLineReadRadius), 106},
    // The output is a file: the label is written before the report at the run's end.
    {"area_overflow", "1e200\n", ExpectedFor(Point::Area).pipe, 205},
    // More than a buffer of dialogue: the file holds it in order all the same.
    {"several_radii", "5\ns\n5\ns\n5\ns\n5\nn\n\n",
     exactly(kFive + kQuestion + kFive + kQuestion + kFive + kQuestion + kFive + kQuestion + kClosing), 0},
};

class TerminalToFile : public ::testing::TestWithParam<MixedCase> {};

TEST_P(TerminalToFile, FileHoldsExactBytesAndScreenStaysEmpty) {
  const MixedCase& c = GetParam();
  const RunResult r = run_cerchio(In::Terminal, Out::File, c.input);
  EXPECT_EQ(r.screen, "") << escaped(r.screen);
  ExpectRun(r, c.out, c.status);
}

INSTANTIATE_TEST_SUITE_P(Mixed, TerminalToFile, ::testing::ValuesIn(kTerminalToFile),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e

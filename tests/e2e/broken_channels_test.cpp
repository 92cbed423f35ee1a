// Standard handles that refuse the program's traffic. A refused write ends the run with 101 (or
// keeps the number of a run already ending) and is never a death by signal; an input that gives
// nothing leaves the radius without a number.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "dialogue_text.h"
#include "run_cerchio.h"

namespace e2e {
namespace {

struct BrokenCase {
  const char* name;
  In in;
  Out out;
  std::string input;
  int status;
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

const std::string kNormalRun = "5\nn\n\n";
const std::string kBadRadius = "abc\n";
// Three radii: more text than one buffer holds, so the first write comes in the middle of the
// dialogue.
const std::string kTwoBuffersOfText = "5\ns\n5\ns\n5\nn\n\n";

const std::vector<BrokenCase> kRefusedOutput = {
    // /dev/full is a character device: the prompt's statement end already writes, and fails.
    {"dev_full_normal_run", In::Pipe, Out::DevFull, kNormalRun, 101},
    {"dev_full_bad_radius", In::Pipe, Out::DevFull, kBadRadius, 101},
    // Elsewhere the text waits in the buffer. A normal run whose final flush is lost must not
    // claim success; a run already ending with 106 keeps its number when the report is lost.
    {"no_reader_normal_run", In::Pipe, Out::PipeNoReader, kNormalRun, 101},
    {"no_reader_bad_radius", In::Pipe, Out::PipeNoReader, kBadRadius, 106},
    {"no_reader_mid_dialogue", In::Pipe, Out::PipeNoReader, kTwoBuffersOfText, 101},
    // Not open at all: not a character device either, so everything waits for a buffer to fill or
    // for the run end.
    {"closed_normal_run", In::Pipe, Out::Closed, kNormalRun, 101},
    {"closed_bad_radius", In::Pipe, Out::Closed, kBadRadius, 106},
    {"closed_mid_dialogue", In::Pipe, Out::Closed, kTwoBuffersOfText, 101},
};

class RefusedOutput : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(RefusedOutput, EndsWithItsStatusNotASignal) {
  const BrokenCase& c = GetParam();
  RunResult r = run_cerchio(c.in, c.out, c.input);
  EXPECT_EQ(r.signal, 0) << "killed by signal " << r.signal;
  EXPECT_TRUE(r.exited && r.status == c.status && !r.timed_out)
      << "expected exit status " << c.status << ", " << describe(r);
  EXPECT_EQ(r.err, "") << "standard error: " << escaped(r.err);
}

INSTANTIATE_TEST_SUITE_P(Output, RefusedOutput, ::testing::ValuesIn(kRefusedOutput),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

const std::vector<BrokenCase> kUnreadableInput = {
    {"closed_to_pipe", In::Closed, Out::Pipe, "", 106},
    {"closed_to_file", In::Closed, Out::File, "", 106},
    {"directory_to_pipe", In::Directory, Out::Pipe, "", 106},
    {"directory_to_file", In::Directory, Out::File, "", 106},
    // A character device that is always at its end: no number before the end.
    {"null_device_to_pipe", In::NullDevice, Out::Pipe, "", 106},
};

class UnreadableInput : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(UnreadableInput, StopsAtTheRadius) {
  const BrokenCase& c = GetParam();
  ExpectRun(run_cerchio(c.in, c.out, c.input), ends_in_report(kPrompt, c.status, kLineReadRadius), c.status);
}

INSTANTIATE_TEST_SUITE_P(Input, UnreadableInput, ::testing::ValuesIn(kUnreadableInput),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

}  // namespace
}  // namespace e2e

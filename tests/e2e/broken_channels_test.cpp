// Standard handles that refuse the program's traffic. A refused write ends
// the run with 101 and is never a death by signal; an input that cannot be
// read leaves the radius without a number.
#include <gtest/gtest.h>

#include <csignal>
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

const std::vector<BrokenCase> kRefusedOutput = {
    // /dev/full is a character device: the prompt's statement end already
    // writes, and fails.
    {"dev_full_normal_run", In::Pipe, Out::DevFull, "5\nn\n\n", 101},
    {"dev_full_bad_radius", In::Pipe, Out::DevFull, "abc\n", 101},
    // On a pipe the text waits in the buffer; a normal run whose final flush
    // is lost must not claim success.
    {"no_reader_normal_run", In::Pipe, Out::PipeNoReader, "5\nn\n\n", 101},
    // Enough text to overflow the buffer in the middle of the dialogue.
    {"no_reader_overflow", In::Pipe, Out::PipeNoReader, "5\ns\n5\ns\n5\nn\n\n", 101},
    // The run is already ending with 106; losing the report does not change it.
    {"no_reader_bad_radius", In::Pipe, Out::PipeNoReader, "abc\n", 106},
};

class RefusedOutput : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(RefusedOutput, EndsWithStatusNotSignal) {
  const BrokenCase& c = GetParam();
  RunResult r = run_cerchio(c.in, c.out, c.input);
  EXPECT_NE(r.signal, SIGPIPE) << "killed by SIGPIPE";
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

// The run under hostile input, end to end: a terminal that hangs up, input of unusual size, and a
// report longer than the buffer. Every case ends by itself with its exact output and status and
// nothing on standard error. (Standard handles that refuse the traffic: tests/e2e.)
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "child_run.h"
#include "dialogue_text.h"
#include "run_cerchio.h"
#include "tests/support/child_process.h"
#include "tests/support/dialogue_case.h"
#include "tests/support/handles.h"

namespace robustness {
namespace {

using e2e::ExpectRun;
using e2e::ends_in_report;
using e2e::exactly;
using e2e::kClosing;
using e2e::kPrompt;
using e2e::kQuestion;
using e2e::pass;

const std::string kNormalRun = "5\nn\n\n";

// ---- A terminal that hangs up ---------------------------------------------------------------------

// A terminal that hangs up while the program waits at each of its three reads: the read fails
// with a device error (30), run-time error 161 at that read. At the radius the number read then
// finds an empty token, whose 106 replaces the read's code. Standard output is a pipe, so the
// report shows whole.
struct HangupCase {
  const char* name;
  std::vector<std::string> typed;  // the lines answered before the hang-up
  std::vector<std::string> out;
  int status;
};
void PrintTo(const HangupCase& c, std::ostream* os) { *os << c.name; }

const HangupCase kHangups[] = {
    {"at_the_radius", {}, ends_in_report(kPrompt, 106, e2e::kLineReadRadius), 106},
    {"at_the_question", {"5\n"}, ends_in_report(pass("78.540", "31.416") + kQuestion, 161, e2e::kLineReadAnswer), 161},
    {"at_the_final_wait", {"5\n", "n\n"}, ends_in_report(pass("78.540", "31.416") + kQuestion + kClosing, 161, e2e::kLineFinalWait), 161},
};

class TerminalHangup : public ::testing::TestWithParam<HangupCase> {};

TEST_P(TerminalHangup, EndsWithReadFault) {
  const HangupCase& c = GetParam();
  const e2e::RunResult r = run_until_hangup(child_process::Argument("program"), c.typed);
  EXPECT_EQ(r.stalled, "");
  ExpectRun(r, c.out, c.status);
}

INSTANTIATE_TEST_SUITE_P(Matrix, TerminalHangup, ::testing::ValuesIn(kHangups),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Input of unusual size ---------------------------------------------------------------------------

using InputCase = support::DialogueCase;

const std::string kMiB(1 << 20, 'x');

const InputCase kInputCases[] = {
    // The radius line is a mebibyte without a line end: the token stops after 255 characters, and
    // the rest is never read.
    {"mebibyte_line_at_the_radius", kMiB, ends_in_report(kPrompt, 106, e2e::kLineReadRadius), 106},
    // After a radius the rest of its line is a mebibyte: all of it is discarded, and the input's
    // end at the question closes the dialogue.
    {"mebibyte_rest_of_the_radius_line", "5 " + kMiB, exactly(pass("78.540", "31.416") + kQuestion + kClosing), 0},
    // An answer of a mebibyte without a line end: only its first character counts.
    {"mebibyte_line_at_the_question", "5\ns" + kMiB + "\n1\nn\n\n",
     exactly(pass("78.540", "31.416") + kQuestion + pass(" 3.142", " 6.283") + kQuestion + kClosing), 0},
    {"ten_thousand_empty_lines_before_the_radius", std::string(10000, '\n') + kNormalRun,
     exactly(pass("78.540", "31.416") + kQuestion + kClosing), 0},
    {"ten_thousand_crlf_lines_before_the_radius", [] {
       std::string s;
       for (int i = 0; i < 10000; ++i) s += "\r\n";
       return s + kNormalRun;
     }(),
     exactly(pass("78.540", "31.416") + kQuestion + kClosing), 0},
    // 300 digits: only the first 255 reach the conversion (250 zeros, 5, then four of the 49
    // zeros that follow), so the radius is 50000, not 5e49; the rest of the line is discarded.
    {"radius_of_300_digits", std::string(250, '0') + "5" + std::string(49, '0') + "\nn\n\n",
     exactly(pass("7853981633.974", "314159.265") + kQuestion + kClosing), 0},
};

class UnusualInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(UnusualInput, ExactOutputAndStatus) {
  const InputCase& c = GetParam();
  ExpectRun(e2e::run_cerchio(e2e::In::File, e2e::Out::Pipe, c.input), c.out, c.status);
}

INSTANTIATE_TEST_SUITE_P(Matrix, UnusualInput, ::testing::ValuesIn(kInputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A report longer than the buffer ---------------------------------------------------------------

// On a file the report's buffer is written each time it fills, at once, while the text the
// program left in Output waits for the run end: the file holds the report's full buffers, then
// that text, then the rest of the report.
TEST(LongReport, FullBuffersComeBeforeOutputsPendingText) {
  const std::string pending = "text still in the buffer\r\n";
  const support::Fd in = support::TempFile();
  const support::Fd out = support::TempFile();
  const e2e::RunResult r = run_with(child_process::Argument("long-report-program"), in.get(), out.get());
  std::string file = support::ReadFile(out.get());

  // The location and 257 frames, each shown by its address alone.
  const std::string report = e2e::report(202, e2e::kAddressLine, 257);
  const std::size_t written_early = (report.size() - 1) / 256 * 256;
  ASSERT_EQ(file.find(pending), written_early) << e2e::escaped(file);
  EXPECT_EQ(e2e::mask_addresses(file.erase(written_early, pending.size())), report);
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.exited && r.status == 202) << e2e::describe(r);
}

}  // namespace
}  // namespace robustness

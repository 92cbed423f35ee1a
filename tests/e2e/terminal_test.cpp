// The dialogue on a terminal. Each line is typed only after the text that
// asks for it has arrived, so a prompt still sitting in a buffer while the
// program waits shows up as a run that stalls. Echo is off: the output holds
// only what the program wrote.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "dialogue_text.h"
#include "run_cerchio.h"

namespace e2e {
namespace {

struct TerminalCase {
  const char* name;
  std::vector<PtyStep> steps;
  std::vector<std::string> out;
  int status;
};

void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }

const std::string kEof = "\x04";  // VEOF at the start of a line: a read of 0 bytes
const std::string& kFinal = kFinalPrompt;
const std::string kFive = pass("78.540", "31.416");
const std::string kOne = pass(" 3.142", " 6.283");

const std::vector<TerminalCase> kCases = {
    {"normal_run", {{kPrompt, "5\n"}, {kQuestion, "n\n"}, {kFinal, "\n"}}, exactly(kFive + kQuestion + kClosing), 0},
    {"crlf_typed", {{kPrompt, "5\r\n"}, {kQuestion, "n\r\n"}, {kFinal, "\r\n"}},
     exactly(kFive + kQuestion + kClosing), 0},
    {"repeat",
     {{kPrompt, "5\n"}, {kQuestion, "s\n"}, {kPrompt, "1\n"}, {kQuestion, "no\n"}, {kFinal, "\n"}},
     exactly(kFive + kQuestion + kOne + kQuestion + kClosing), 0},
    // Enter as a console sends it, CR LF: the answer is the CR and the LF
    // ends the line.
    {"empty_answer_asks_again",
     {{kPrompt, "5\n"}, {kQuestion, "\r\n"}, {kQuestion, " s\n"}, {kQuestion, "N\n"}, {kFinal, "\n"}},
     exactly(kFive + kQuestion + kQuestion + kQuestion + kClosing), 0},
    // The program waits for a line with a number on it, prompting once.
    {"blank_lines_before_radius",
     {{kPrompt, "\n"}, {"", "  \n"}, {"", "5 7\n"}, {kQuestion, "n\n"}, {kFinal, "\n"}},
     exactly(kFive + kQuestion + kClosing), 0},
    // On a terminal the report follows the typed line; with echo off that
    // leaves the prompt and then the report lines.
    {"letters", {{kPrompt, "abc\n"}}, ends_in_report(kPrompt, 106, kLineReadRadius), 106},
    {"eof_at_radius", {{kPrompt, kEof}}, ends_in_report(kPrompt, 106, kLineReadRadius), 106},
    // After blanks, end of input gives radius 0; finishing the radius's line
    // then waits for one more line.
    {"eof_after_blank_line_at_radius",
     {{kPrompt, "\n"}, {"", kEof}, {"", "\n"}, {kQuestion, "n\n"}, {kFinal, "\n"}},
     exactly(pass(" 0.000", " 0.000") + kQuestion + kClosing), 0},
    // Enter as a terminal sends it, LF alone: the line still reaches the
    // program as a console's CR LF, so an empty answer asks again at once.
    {"empty_lf_answer_asks_again",
     {{kPrompt, "5\n"}, {kQuestion, "\n"}, {kQuestion, "n\n"}, {kFinal, "\n"}},
     exactly(kFive + kQuestion + kQuestion + kClosing), 0},
    // On a console end of input does not answer the question: it comes again,
    // once the answer's line is finished by one more line, which is discarded.
    {"eof_at_question",
     {{kPrompt, "5\n"}, {kQuestion, kEof}, {"", "s\n"}, {kQuestion, "n\n"}, {kFinal, "\n"}},
     exactly(kFive + kQuestion + kQuestion + kClosing), 0},
    {"eof_at_final_wait", {{kPrompt, "5\n"}, {kQuestion, "n\n"}, {kFinal, kEof}},
     exactly(kFive + kQuestion + kClosing), 0},
};

class Terminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(Terminal, ShowsEachTextBeforeWaiting) {
  const TerminalCase& c = GetParam();
  RunResult r = run_cerchio_pty(c.steps);
  EXPECT_EQ(r.stalled, "") << "the program waited without showing " << escaped(r.stalled) << "; it showed "
                           << escaped(r.out);
  ExpectRun(r, c.out, c.status);
}

INSTANTIATE_TEST_SUITE_P(Dialogue, Terminal, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TerminalCase>& info) { return info.param.name; });

}  // namespace
}  // namespace e2e

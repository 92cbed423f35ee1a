// The dialogue with standard input and output redirected: both on pipes, or
// both on regular files. Neither is a console, so the program's text reaches
// the handle only when a buffer overflows and at the end of the run, and the
// bytes must come out the same either way.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "dialogue_text.h"
#include "run_cerchio.h"
#include "tests/support/dialogue_case.h"

namespace e2e {
namespace {

using Case = support::DialogueCase;

enum class Redirect { Pipes, Files };

void PrintTo(Redirect how, std::ostream* os) { *os << (how == Redirect::Pipes ? "pipes" : "files"); }

const std::string kFive = pass("78.540", "31.416");
const std::string kOne = pass(" 3.142", " 6.283");
const std::string kZero = pass(" 0.000", " 0.000");

const std::vector<Case> kRadii = {
    {"five", "5\nn\n\n", exactly(kFive + kQuestion + kClosing), 0},
    {"one", "1\nn\n\n", exactly(kOne + kQuestion + kClosing), 0},
    {"minus_three", "-3\nn\n\n", exactly(pass("28.274", "-18.850") + kQuestion + kClosing), 0},
    {"minus_zero", "-0\nn\n\n", exactly(pass(" 0.000", "-0.000") + kQuestion + kClosing), 0},
    {"zero", "0\nn\n\n", exactly(kZero + kQuestion + kClosing), 0},
    {"ten_to_the_twenty", "1e20\nn\n\n",
     exactly(pass(" 3.14159265358979E+040", "628318530717959000000.000") + kQuestion + kClosing), 0},
};

const std::vector<Case> kAnswers = {
    {"s_repeats", "5\ns\n1\nn\n\n", exactly(kFive + kQuestion + kOne + kQuestion + kClosing), 0},
    {"S_repeats", "5\nS\n1\nN\n\n", exactly(kFive + kQuestion + kOne + kQuestion + kClosing), 0},
    {"si_repeats_no_ends", "5\nsi\n1\nno\n\n", exactly(kFive + kQuestion + kOne + kQuestion + kClosing), 0},
    {"N_ends", "5\nN\n\n", exactly(kFive + kQuestion + kClosing), 0},
    {"empty_line_asks_again", "5\n\r\nn\n\n", exactly(kFive + kQuestion + kQuestion + kClosing), 0},
    // The answer takes the LF of an empty LF-ended line, so finishing that
    // line discards the whole next one: here the first "n".
    {"empty_lf_line_discards_next_line", "5\n\nn\nn\n\n", exactly(kFive + kQuestion + kQuestion + kClosing), 0},
    {"empty_lf_line_at_end_of_input", "5\n\nn\n\n",
     exactly(kFive + kQuestion + kQuestion + kQuestion + kClosing), 0},
    {"blank_before_S_asks_again", "5\n S\nn\n\n", exactly(kFive + kQuestion + kQuestion + kClosing), 0},
    {"other_letters_ask_again", "5\nx\nyes\nj\nn\n\n",
     exactly(kFive + kQuestion + kQuestion + kQuestion + kQuestion + kClosing), 0},
    // The final wait takes one line whatever it holds, and nothing after it.
    {"final_line_discarded", "5\nn\nabc\n7\ns\n", exactly(kFive + kQuestion + kClosing), 0},
};

// 254 line ends put the radius's CR at the last byte of the first 256-byte
// refill and its LF at the first byte of the next.
const std::string kCrLfAcrossRefills = std::string(254, '\n') + "5\r\nn\r\n\r\n";

const std::vector<Case> kLines = {
    {"crlf", "5\r\nn\r\n\r\n", exactly(kFive + kQuestion + kClosing), 0},
    {"lone_cr", "5\rn\r\r", exactly(kFive + kQuestion + kClosing), 0},
    {"crlf_empty_answer", "5\r\n\r\nn\r\n\r\n", exactly(kFive + kQuestion + kQuestion + kClosing), 0},
    // As with LF alone, the line after an empty CR-ended answer goes too.
    {"lone_cr_empty_answer", "5\r\rn\rn\r\r", exactly(kFive + kQuestion + kQuestion + kClosing), 0},
    {"mixed_line_ends", "5\r\ns\n1\rn\r\n\n", exactly(kFive + kQuestion + kOne + kQuestion + kClosing), 0},
    {"crlf_across_refills", kCrLfAcrossRefills, exactly(kFive + kQuestion + kClosing), 0},
    {"blank_lines_before_radius", "\n\n  \t\n5\nn\n\n", exactly(kFive + kQuestion + kClosing), 0},
    {"blank_crlf_lines_before_radius", "\r\n \r\n\r\n5\r\nn\r\n\r\n", exactly(kFive + kQuestion + kClosing), 0},
    {"blanks_and_tab_before_radius", " \t 5\nn\n\n", exactly(kFive + kQuestion + kClosing), 0},
    {"rest_of_radius_line_discarded", "5 7\nn\n\n", exactly(kFive + kQuestion + kClosing), 0},
    {"long_rest_of_radius_line_discarded", "5 " + std::string(300, 'x') + "\nn\n\n",
     exactly(kFive + kQuestion + kClosing), 0},
};

const std::vector<Case> kBadRadius = {
    {"letters", "abc\n", ends_in_report(kPrompt, 106, kLineReadRadius), 106},
    {"trailing_letter", "5x\n", ends_in_report(kPrompt, 106, kLineReadRadius), 106},
    {"decimal_comma", "1,5\n", ends_in_report(kPrompt, 106, kLineReadRadius), 106},
    {"lone_sign", "-\n", ends_in_report(kPrompt, 106, kLineReadRadius), 106},
    {"empty_input", "", ends_in_report(kPrompt, 106, kLineReadRadius), 106},
    {"first_byte_26", "\x1a" "5\n", ends_in_report(kPrompt, 106, kLineReadRadius), 106},
    {"only_byte_26", "\x1a", ends_in_report(kPrompt, 106, kLineReadRadius), 106},
    {"byte_26_after_blanks", "  \n\x1a" "5\n", ends_in_report(kPrompt, 106, kLineReadRadius), 106},
    // The report comes after all the dialogue's text and continues the
    // prompt's line, also when that text overflowed a buffer on the way.
    {"letters_on_second_pass", "5\ns\nabc\n", ends_in_report(kFive + kQuestion + kPrompt, 106, kLineReadRadius),
     106},
    {"letters_after_a_buffer_overflow", "5\ns\n5\ns\nabc\n",
     ends_in_report(kFive + kQuestion + kFive + kQuestion + kPrompt, 106, kLineReadRadius), 106},
};

const std::vector<Case> kEndOfInput = {
    {"at_radius_after_line_ends", "\n\n", exactly(kZero + kQuestion + kClosing), 0},
    {"at_radius_after_blanks", "  ", exactly(kZero + kQuestion + kClosing), 0},
    {"in_radius_line", "5", exactly(kFive + kQuestion + kClosing), 0},
    // On a pipe or a file the question can get no answer: the run ends as
    // after "N", once, and the final wait returns at once.
    {"at_question", "5\n", exactly(kFive + kQuestion + kClosing), 0},
    {"at_question_after_other_answer", "5\nx\n", exactly(kFive + kQuestion + kQuestion + kClosing), 0},
    {"at_question_on_second_pass", "5\ns\n1\n", exactly(kFive + kQuestion + kOne + kQuestion + kClosing), 0},
    {"at_final_wait", "5\nn\n", exactly(kFive + kQuestion + kClosing), 0},
    {"in_answer_line", "5\nn", exactly(kFive + kQuestion + kClosing), 0},
};

class Redirected : public ::testing::TestWithParam<std::tuple<Case, Redirect>> {};

TEST_P(Redirected, ShowsExactBytesAndStatus) {
  const auto& [c, how] = GetParam();
  RunResult r = how == Redirect::Pipes ? run_cerchio(In::Pipe, Out::Pipe, c.input)
                                       : run_cerchio(In::File, Out::File, c.input);
  SCOPED_TRACE("input " + escaped(c.input));
  ExpectRun(r, c.out, c.status);
}

std::string CaseName(const ::testing::TestParamInfo<Redirected::ParamType>& info) {
  return std::string(std::get<0>(info.param).name) +
         (std::get<1>(info.param) == Redirect::Pipes ? "_pipe" : "_file");
}

const auto kBoth = ::testing::Values(Redirect::Pipes, Redirect::Files);

INSTANTIATE_TEST_SUITE_P(Radius, Redirected, ::testing::Combine(::testing::ValuesIn(kRadii), kBoth), CaseName);
INSTANTIATE_TEST_SUITE_P(Answer, Redirected, ::testing::Combine(::testing::ValuesIn(kAnswers), kBoth), CaseName);
INSTANTIATE_TEST_SUITE_P(LineEnd, Redirected, ::testing::Combine(::testing::ValuesIn(kLines), kBoth), CaseName);
INSTANTIATE_TEST_SUITE_P(BadRadius, Redirected, ::testing::Combine(::testing::ValuesIn(kBadRadius), kBoth),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(EndOfInput, Redirected, ::testing::Combine(::testing::ValuesIn(kEndOfInput), kBoth),
                         CaseName);

// The three runs promised to users, written out byte for byte rather than
// assembled, so that they also hold the helpers above to account.
TEST(PromisedRuns, ThroughAPipe) {
  ExpectRun(run_cerchio(In::Pipe, Out::Pipe, "5\nn\n\n"),
            exactly("Inserisci il raggio del cerchio:  L'area del cerchio risulta:  78.540\r\n"
                    "Il perimetro del cerchio risulta:  31.416\r\n"
                    "Effettuare un calcolo con un nuovo raggio ?\r\n"
                    "\r\n"
                    "Premi un tasto per uscire del programma...\r\n"),
            0);
  ExpectRun(run_cerchio(In::Pipe, Out::Pipe, "1e20\nn\n\n"),
            exactly("Inserisci il raggio del cerchio:  L'area del cerchio risulta:   3.14159265358979E+040\r\n"
                    "Il perimetro del cerchio risulta:  628318530717959000000.000\r\n"
                    "Effettuare un calcolo con un nuovo raggio ?\r\n"
                    "\r\n"
                    "Premi un tasto per uscire del programma...\r\n"),
            0);
  ExpectRun(run_cerchio(In::Pipe, Out::Pipe, "abc\n"), ends_in_report(kPrompt, 106, kLineReadRadius), 106);
}

}  // namespace
}  // namespace e2e

// The Windows program on a terminal under Wine. Wine's console wraps every write in cursor and
// erase sequences, so the test renders the output on a screen and compares what a person sees.
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/dialogue_text.h"
#include "tests/support/handles.h"
#include "tests/windows/screen.h"
#include "tests/windows/screen_pump.h"

namespace {

using child_process::Clock;

struct Step {
  std::string wait_for;  // text that must be on the screen, below the previous step's, before typing
  std::string type;      // keys; Enter is a carriage return, as a terminal sends it
};

// A hang guard, not a time limit, for each step: a screen still without the awaited text then is stuck.
using child_process::kHangGuard;

struct TerminalRun {
  std::vector<std::string> lines;
  int status = -1;
  std::string stalled;  // the text a step waited for in vain
};

// The first line from `from` on (scrolled-off lines counted) that holds `text`, or -1.
int LineShowing(const screen_test::Screen& screen, const std::string& text, int from) {
  const std::vector<std::string> lines = screen.Lines();
  for (std::size_t i = static_cast<std::size_t>(from); i < lines.size(); ++i) {
    if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

// Wine's console takes the terminal (no line editing, no echo) when the program first reads; keys
// typed before then would be edited and echoed by the terminal itself. The master side reads the
// terminal's mode.
bool ConsoleHasTerminal(int master) {
  termios mode{};
  return tcgetattr(master, &mode) == 0 && (mode.c_lflag & (ICANON | ECHO)) == 0;
}

TerminalRun RunOnTerminal(const std::vector<Step>& steps) {
  TerminalRun run;
  screen_test::Screen screen(40, 100);
  const winsize size{40, 100, 0, 0};
  support::Terminal terminal = support::OpenTerminal(nullptr, &size);
  const int master = terminal.master.get();
  const int slave = terminal.slave.get();
  // The terminal is the program's controlling one, as for a program started from a shell on it.
  const pid_t pid =
      child_process::Start(child_process::ProgramCommand(), {slave, slave, slave}, {.controlling_terminal = 0});
  terminal.slave.reset();
  // Each answer is typed once its question is on the screen, on a line below the previous one's,
  // and Wine's console has the terminal: the program shows a question only when it is about to
  // read the answer.
  int shown_at = -1;
  for (const Step& step : steps) {
    const auto deadline = Clock::now() + kHangGuard;
    int line = -1;
    while (((line = LineShowing(screen, step.wait_for, shown_at + 1)) < 0 || !ConsoleHasTerminal(master)) &&
           Clock::now() < deadline) {
      if (screen_test::Pump(master, screen, 100) == screen_test::Pumped::kEnd) break;
    }
    if (line < 0 || !ConsoleHasTerminal(master)) {
      run.stalled = step.wait_for;
      break;
    }
    shown_at = line;
    if (write(master, step.type.data(), step.type.size()) < 0) break;
  }
  const child_process::Ending ending = screen_test::RenderUntilEnd(master, screen, pid);
  terminal.master.reset();
  run.status = ending.exited ? ending.status : -1;
  run.lines = screen.Lines();
  return run;
}

std::string Shown(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "|" + line + "\n";
  return text;
}

// The lines from the first prompt on: Wine may clear or position the screen first.
std::vector<std::string> FromPrompt(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(support::kPrompt.substr(0, 9), 0) == 0) return {lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end()};
  }
  return lines;
}

using support::kAreaLabel;
using support::kPerimeterLabel;
// The screen shows no blanks at the end of a line: the prompt is awaited without its own.
const std::string kPrompt = support::kPrompt.substr(0, support::kPrompt.find_last_not_of(' ') + 1);
const std::string& kQuestion = support::kQuestionText;
const std::string& kClosing = support::kFinalPromptText;

TEST(WineTerminal, TheDialogueAsAPersonSeesIt) {
  const TerminalRun run = RunOnTerminal({{kPrompt, "5\r"}, {kQuestion, "n\r"}, {kClosing, "\r"}});
  EXPECT_EQ(run.stalled, "");
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> expected = {
      support::kPrompt + "5",
      kAreaLabel + "78.540",
      kPerimeterLabel + "31.416",
      kQuestion,
      "n",
      "",
      kClosing,
  };
  EXPECT_EQ(FromPrompt(run.lines), expected) << Shown(run.lines);
}

TEST(WineTerminal, AnEmptyAnswerAsksAgain) {
  const TerminalRun full = RunOnTerminal({{kPrompt, "1\r"}, {kQuestion, "\r"}, {kQuestion, "n\r"}, {kClosing, "\r"}});
  EXPECT_EQ(full.stalled, "");
  EXPECT_EQ(full.status, 0);
  const std::vector<std::string> expected = {
      support::kPrompt + "1",
      kAreaLabel + " 3.142",
      kPerimeterLabel + " 6.283",
      kQuestion,
      "",
      kQuestion,
      "n",
      "",
      kClosing,
  };
  EXPECT_EQ(FromPrompt(full.lines), expected) << Shown(full.lines);
}

TEST(WineTerminal, LettersEndWith106AndTheReportFollowsTheTypedLine) {
  const TerminalRun run = RunOnTerminal({{kPrompt, "abc\r"}});
  EXPECT_EQ(run.stalled, "");
  EXPECT_EQ(run.status, 106);
  const auto lines = FromPrompt(run.lines);
  // The report's empty last line leaves the cursor on an empty row, which is not counted.
  ASSERT_EQ(lines.size(), 4u) << Shown(run.lines);
  EXPECT_EQ(lines[0], support::kPrompt + "abc");
  EXPECT_EQ(lines[1].substr(0, 24), "Runtime error 106 at $00");
  EXPECT_EQ(lines[2].substr(11), "  main,  line 12 of cerchio.cpp") << Shown(run.lines);
  EXPECT_EQ(lines[3].size(), 11u) << lines[3];
}

}  // namespace

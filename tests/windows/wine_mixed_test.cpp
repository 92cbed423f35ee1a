// The Windows program under Wine with one standard handle on a terminal and the other redirected:
// input from a pipe with the output on the terminal, and input typed on the terminal with the
// output to a file. Wine's console wraps what it shows in cursor and erase sequences, so the
// screen is rendered and compared as a person sees it; the file is compared byte for byte.
#include <gtest/gtest.h>
#include <termios.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/dialogue_text.h"
#include "tests/support/handles.h"
#include "tests/windows/screen.h"
#include "tests/windows/screen_pump.h"

namespace {


enum class Side { kInput, kOutput };  // the handle on the terminal

struct MixedRun {
  std::vector<std::string> screen;  // as rendered, from its first non-empty line
  std::string file;                 // the output file's bytes, with the input on the terminal
  int status = -1;
};

MixedRun RunMixed(Side terminal, const std::string& bytes) {
  MixedRun run;
  screen_test::Screen screen(40, 100);
  const winsize size{40, 100, 0, 0};
  // Raw from the start, as Wine's console sets it: lines typed ahead then reach the console as
  // typed, Enter as a carriage return, and only the console echoes them.
  termios settings{};
  settings.c_cflag = CS8 | CREAD | CLOCAL;
  settings.c_cc[VMIN] = 1;
  support::Terminal console = support::OpenTerminal(&settings, &size);
  const bool output_on_terminal = terminal == Side::kOutput;
  support::Pipe in_pipe;
  support::Fd out_file;
  if (output_on_terminal) {
    in_pipe = support::MakePipe();
  } else {
    out_file = support::TempFile();
  }
  // The terminal is the program's controlling one, as for a program started from a shell on it.
  const int slave = console.slave.get();
  const pid_t pid = child_process::Start(child_process::ProgramCommand(),
                                         {output_on_terminal ? in_pipe.read.get() : slave,
                                          output_on_terminal ? slave : out_file.get(), slave},
                                         {.controlling_terminal = output_on_terminal ? 1 : 0});
  console.slave.reset();
  if (output_on_terminal) {
    in_pipe.read.reset();
    if (!child_process::WriteAll(in_pipe.write.get(), bytes)) perror("write to the pipe");
    in_pipe.write.reset();
  } else {
    // Typed ahead: the terminal keeps the lines until the program reads them.
    if (!child_process::WriteAll(console.master.get(), bytes)) perror("write to the terminal");
  }
  // The program writes no query to a terminal it only reads from, but Wine's console may; the
  // screen answers them as a terminal would.
  const child_process::Ending ending = screen_test::RenderUntilEnd(console.master.get(), screen, pid);
  console.master.reset();
  run.status = ending.exited ? ending.status : -1;
  const std::vector<std::string> lines = screen.Lines();
  std::size_t first = 0;
  while (first < lines.size() && lines[first].empty()) ++first;
  run.screen.assign(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end());
  if (out_file.get() >= 0) run.file = support::ReadFile(out_file.get());
  return run;
}

std::string Shown(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "|" + line + "\n";
  return text;
}

using support::kAreaLabel;
using support::kPerimeterLabel;
using support::kPrompt;
const std::string& kQuestion = support::kQuestionText;
const std::string& kClosing = support::kFinalPromptText;

TEST(WineMixed, PipeInTerminalOut) {
  const MixedRun run = RunMixed(Side::kOutput, "5\r\nn\r\n\r\n");
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> expected = {
      kPrompt + kAreaLabel + "78.540",
      kPerimeterLabel + "31.416",
      kQuestion,
      "",
      kClosing,
  };
  EXPECT_EQ(run.screen, expected) << Shown(run.screen);
}

TEST(WineMixed, TerminalInFileOut) {
  const MixedRun run = RunMixed(Side::kInput, "5\rn\r\r");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.file, support::pass("78.540", "31.416") + support::kQuestion + support::kClosing);
  // The screen shows the typed lines as the console echoes them, and no prompt: nothing of the
  // dialogue reaches a file before its buffer fills or the run ends.
  const std::vector<std::string> typed = {"5", "n"};
  EXPECT_EQ(run.screen, typed) << Shown(run.screen);
}

}  // namespace

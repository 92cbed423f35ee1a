// The Windows program under Wine with one standard handle on a terminal and the other redirected:
// input from a pipe with the output on the terminal, and input typed on the terminal with the
// output to a file. Wine's console wraps what it shows in cursor and erase sequences, so the
// screen is rendered and compared as a person sees it; the file is compared byte for byte.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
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
  winsize size{40, 100, 0, 0};
  int in_pipe[2] = {-1, -1};
  char out_path[] = "/tmp/cerchio-wine-mixed-XXXXXX";
  int out_fd = -1;
  if (terminal == Side::kOutput) {
    if (pipe(in_pipe) != 0) return run;
  } else {
    out_fd = mkstemp(out_path);
    if (out_fd < 0) return run;
  }
  // Raw from the start, as Wine's console sets it: lines typed ahead then reach the console as
  // typed, Enter as a carriage return, and only the console echoes them.
  termios settings{};
  settings.c_cflag = CS8 | CREAD | CLOCAL;
  settings.c_cc[VMIN] = 1;
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, &settings, &size) != 0) return run;
  // The terminal is the program's controlling one, as for a program started from a shell on it.
  const bool output_on_terminal = terminal == Side::kOutput;
  const pid_t pid = child_process::Start(child_process::ProgramCommand(),
                                         {output_on_terminal ? in_pipe[0] : slave, output_on_terminal ? slave : out_fd, slave},
                                         {.controlling_terminal = output_on_terminal ? 1 : 0});
  close(slave);
  if (terminal == Side::kOutput) {
    close(in_pipe[0]);
    if (write(in_pipe[1], bytes.data(), bytes.size()) < 0) perror("write to the pipe");
    close(in_pipe[1]);
  } else {
    // Typed ahead: the terminal keeps the lines until the program reads them.
    if (write(master, bytes.data(), bytes.size()) < 0) perror("write to the terminal");
  }
  // The program writes no query to a terminal it only reads from, but Wine's console may; the
  // screen answers them as a terminal would.
  const child_process::Ending ending = screen_test::RenderUntilEnd(master, screen, pid);
  close(master);
  run.status = ending.exited ? ending.status : -1;
  const std::vector<std::string> lines = screen.Lines();
  std::size_t first = 0;
  while (first < lines.size() && lines[first].empty()) ++first;
  run.screen.assign(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end());
  if (out_fd >= 0) {
    std::ifstream in(out_path, std::ios::binary);
    run.file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    close(out_fd);
    std::remove(out_path);
  }
  return run;
}

std::string Shown(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "|" + line + "\n";
  return text;
}

const char kQuestion[] = "Effettuare un calcolo con un nuovo raggio ?";
const char kClosing[] = "Premi un tasto per uscire del programma...";

TEST(WineMixed, PipeInTerminalOut) {
  const MixedRun run = RunMixed(Side::kOutput, "5\r\nn\r\n\r\n");
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> expected = {
      "Inserisci il raggio del cerchio:  L'area del cerchio risulta:  78.540",
      "Il perimetro del cerchio risulta:  31.416",
      kQuestion,
      "",
      kClosing,
  };
  EXPECT_EQ(run.screen, expected) << Shown(run.screen);
}

TEST(WineMixed, TerminalInFileOut) {
  const MixedRun run = RunMixed(Side::kInput, "5\rn\r\r");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.file,
            "Inserisci il raggio del cerchio:  L'area del cerchio risulta:  78.540\r\n"
            "Il perimetro del cerchio risulta:  31.416\r\n"
            "Effettuare un calcolo con un nuovo raggio ?\r\n"
            "\r\n"
            "Premi un tasto per uscire del programma...\r\n");
  // The screen shows the typed lines as the console echoes them, and no prompt: nothing of the
  // dialogue reaches a file before its buffer fills or the run ends.
  const std::vector<std::string> typed = {"5", "n"};
  EXPECT_EQ(run.screen, typed) << Shown(run.screen);
}

}  // namespace

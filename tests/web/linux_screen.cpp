// The screen a person sees when a program runs on an ordinary terminal: the program is started on
// a pseudo-terminal with the line discipline's defaults (canonical input with echo, output with
// LF shown as CR LF), the steps are typed as each one's text appears, and the output is rendered
// by libvterm. The browser tests compare the page's terminal with this screen of the Linux program.
//
//   linux_screen ROWS COLUMNS PROGRAM [WAIT_FOR SEND]...
//
// Writes "status N" (or "killed N", "timed out"), then the rendered lines, one a line.
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/windows/screen.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kHangGuard = std::chrono::seconds(30);

// Reads what the program wrote within `wait_ms`; false at the end of its output.
bool Pump(int master, std::string& out, int wait_ms) {
  pollfd p{master, POLLIN, 0};
  if (poll(&p, 1, wait_ms) <= 0) return true;
  char buffer[4096];
  const ssize_t n = read(master, buffer, sizeof buffer);
  if (n <= 0) return false;
  out.append(buffer, static_cast<std::size_t>(n));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc % 2 != 0) {
    std::fprintf(stderr, "usage: linux_screen ROWS COLUMNS PROGRAM [WAIT_FOR SEND]...\n");
    return 2;
  }
  const int rows = std::atoi(argv[1]);
  const int columns = std::atoi(argv[2]);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) return 2;
  if (child == 0) {
    execl(argv[3], argv[3], static_cast<char*>(nullptr));
    _exit(127);
  }
  const auto deadline = Clock::now() + kHangGuard;
  std::string out;
  std::size_t seen = 0;
  bool open = true;
  for (int step = 4; step + 1 < argc && open; step += 2) {
    const std::string wait_for = argv[step];
    std::size_t at;
    while ((at = out.find(wait_for, seen)) == std::string::npos && open && Clock::now() < deadline) {
      open = Pump(master, out, 100);
    }
    if (at == std::string::npos) break;
    seen = at + wait_for.size();
    const std::string send = argv[step + 1];
    if (write(master, send.data(), send.size()) != static_cast<ssize_t>(send.size())) break;
  }
  while (open && Clock::now() < deadline) open = Pump(master, out, 100);
  int status = 0;
  bool ended = false;
  while (!(ended = waitpid(child, &status, WNOHANG) == child) && Clock::now() < deadline) usleep(10000);
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    std::printf("timed out\n");
  } else if (WIFEXITED(status)) {
    std::printf("status %d\n", WEXITSTATUS(status));
  } else {
    std::printf("killed %d\n", WTERMSIG(status));
  }
  screen_test::Screen screen(rows, columns);
  screen.Feed(out);
  for (const std::string& line : screen.Lines()) std::printf("%s\n", line.c_str());
  return 0;
}

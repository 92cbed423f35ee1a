/*
 * Pump moves at most one read of 4096 bytes to the Screen and its answers back, and RenderUntilEnd
 * repeats this between non-blocking checks on the child, since a child blocked on a full terminal
 * buffer would never end.
 */
#include "tests/windows/screen_pump.h"

#include <poll.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace screen_test {

Pumped Pump(int master, Screen& screen, int wait_ms) {
  pollfd fd{master, POLLIN, 0};
  const int ready = poll(&fd, 1, wait_ms);
  if (ready == 0) return Pumped::kQuiet;
  if (ready < 0) return Pumped::kEnd;
  char buffer[4096];
  const ssize_t got = read(master, buffer, sizeof buffer);
  // On Linux, reading the master fails with EIO once the slave side is closed, so an error also
  // means the end.
  if (got <= 0) return Pumped::kEnd;
  screen.Feed({buffer, static_cast<std::size_t>(got)});
  const std::string replies = screen.TakeReplies();
  if (!replies.empty() && write(master, replies.data(), replies.size()) < 0) return Pumped::kEnd;
  return Pumped::kData;
}

child_process::Ending RenderUntilEnd(int master, Screen& screen, pid_t pid) {
  const auto deadline = child_process::Clock::now() + child_process::kHangGuard;
  std::optional<child_process::Ending> ending;
  while (!(ending = child_process::Ended(pid)) && child_process::Clock::now() < deadline) Pump(master, screen, 50);
  // The deadline has passed here, so Reap kills instead of waiting longer.
  if (!ending) ending = child_process::Reap(pid, deadline);
  // What the program wrote just before it ended.
  while (Pump(master, screen, 200) == Pumped::kData) {
  }
  return *ending;
}

}  // namespace screen_test

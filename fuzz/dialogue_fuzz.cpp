// The whole dialogue over arbitrary standard input, as a separate process on pipes: it must end by
// itself, never by a signal, never write to standard error, and end either with status 0 and no
// report or with a report whose number is the status. Through pipes the only run-time errors the
// dialogue can meet are a bad radius and an overflow. How fast it runs is for bench/whole-run.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "check.h"

extern char** environ;

namespace {

struct Outcome {
  std::string out, err;
  int wait_status = 0;
  bool killed_for_time = false;
};

void NoInherit(int fd) { fcntl(fd, F_SETFD, FD_CLOEXEC); }

Outcome RunDialogue(const std::string& input) {
  int in[2], out[2], err[2];
  FUZZ_CHECK(pipe(in) == 0 && pipe(out) == 0 && pipe(err) == 0, "pipe");
  for (int fd : {in[1], out[0], err[0]}) NoInherit(fd);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  char* argv[] = {const_cast<char*>(CERCHIO_BINARY), nullptr};
  pid_t pid = 0;
  const auto start = std::chrono::steady_clock::now();
  FUZZ_CHECK(posix_spawn(&pid, CERCHIO_BINARY, &actions, nullptr, argv, environ) == 0, "spawn %s", CERCHIO_BINARY);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]), close(out[1]), close(err[1]);
  fcntl(in[1], F_SETFL, O_NONBLOCK);

  Outcome o;
  std::size_t written = 0;
  if (input.empty()) close(in[1]), in[1] = -1;
  int open_outputs = 2;
  // A hang guard, not a time limit: a run takes milliseconds, also under the sanitizers on a busy
  // machine, so one still going after a minute waits for something that never comes.
  const auto deadline = start + std::chrono::seconds(60);
  while (open_outputs > 0) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) {
      kill(pid, SIGKILL);
      o.killed_for_time = true;
      break;
    }
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
    const int wait_ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count()) + 1;
    if (poll(fds, 3, wait_ms) < 0) continue;
    char chunk[65536];
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
      if (n > 0) {
        (i == 0 ? o.out : o.err).append(chunk, static_cast<std::size_t>(n));
      } else if (n == 0) {
        close(fds[i].fd);
        (i == 0 ? out[0] : err[0]) = -1;
        --open_outputs;
      }
    }
    if (in[1] >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      const ssize_t n = write(in[1], input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      // The program may stop reading before the input ends; what it leaves is of no concern.
      if (n < 0 || written == input.size()) close(in[1]), in[1] = -1;
    }
  }
  for (int fd : {in[1], out[0], err[0]}) {
    if (fd >= 0) close(fd);
  }
  waitpid(pid, &o.wait_status, 0);
  return o;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A vanished reader must be a failed write here too, not the end of the fuzzer.
  signal(SIGPIPE, SIG_IGN);
  const std::string input(reinterpret_cast<const char*>(data), size);
  const Outcome o = RunDialogue(input);

  FUZZ_CHECK(!o.killed_for_time, "still running after a minute");
  FUZZ_CHECK(WIFEXITED(o.wait_status), "ended by signal %d", WIFSIGNALED(o.wait_status) ? WTERMSIG(o.wait_status) : -1);
  FUZZ_CHECK(o.err.empty(), "standard error: %s", o.err.c_str());

  const int status = WEXITSTATUS(o.wait_status);
  const std::size_t report = o.out.find("Runtime error ");
  if (status == 0) {
    FUZZ_CHECK(report == std::string::npos, "status 0 with a report:\n%s", o.out.c_str());
  } else {
    FUZZ_CHECK(status == 106 || status == 205, "status %d", status);
    FUZZ_CHECK(report != std::string::npos && o.out.find("Runtime error ", report + 1) == std::string::npos,
               "status %d needs exactly one report:\n%s", status, o.out.c_str());
    const std::string head = "Runtime error " + std::to_string(status) + " at $";
    FUZZ_CHECK(o.out.compare(report, head.size(), head) == 0, "status %d, report:\n%s", status,
               o.out.c_str() + report);
    FUZZ_CHECK(EndsWith(o.out, "\r\n\r\n"), "the report does not end in its empty line:\n%s", o.out.c_str() + report);
  }
  return 0;
}

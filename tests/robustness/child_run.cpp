#include "child_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace robustness {
namespace {

using Clock = std::chrono::steady_clock;
// A hang guard, as in the e2e harness: a run takes milliseconds, one alive after a minute hangs.
constexpr auto kRunLimit = std::chrono::seconds(60);

[[noreturn]] void Fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + std::strerror(errno)); }

// Moves the descriptors the child needs above 2 first, so that the dup2 onto 0..2 cannot
// clobber one of them, then sets up 0..2 exactly: a kClosed entry stays closed.
[[noreturn]] void ExecWith(const char* program, const int (&fds)[3]) {
  int high[3];
  for (int i = 0; i < 3; ++i) high[i] = fds[i] < 0 ? -1 : fcntl(fds[i], F_DUPFD, 10);
  for (int i = 0; i < 3; ++i) {
    if (high[i] < 0) {
      close(i);
    } else if (dup2(high[i], i) < 0) {
      _exit(126);
    }
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
  signal(SIGHUP, SIG_DFL);
  for (int fd = 3; fd < 1024; ++fd) close(fd);
#ifdef CERCHIO_EMULATOR
  // A build for another processor runs its programs through the user-mode emulator.
  execl(CERCHIO_EMULATOR, CERCHIO_EMULATOR, "-L", CERCHIO_EMULATOR_ROOT, program, static_cast<char*>(nullptr));
#else
  execl(program, program, static_cast<char*>(nullptr));
#endif
  _exit(127);
}

// Reads `fd` into `into` until it reports the end or `until` passes; true at the end.
bool Drain(int fd, std::string& into, Clock::time_point until, const std::string& wait_for = {}) {
  const std::size_t from = into.size();
  while (Clock::now() < until) {
    if (!wait_for.empty() && into.find(wait_for, from) != std::string::npos) return false;
    pollfd p{fd, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (poll(&p, 1, static_cast<int>(left) + 1) < 0) {
      if (errno == EINTR) continue;
      Fail("poll");
    }
    if (p.revents == 0) continue;
    char chunk[4096];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n > 0) {
      into.append(chunk, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      return true;
    }
  }
  return false;
}

void Reap(pid_t pid, e2e::RunResult& r, Clock::time_point until) {
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (Clock::now() >= until) {
      r.timed_out = true;
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  r.exited = !r.timed_out && WIFEXITED(status);
  r.status = r.exited ? WEXITSTATUS(status) : -1;
  r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

}  // namespace

e2e::RunResult run_with(const char* program, int in, int out) {
  signal(SIGPIPE, SIG_IGN);
  int out_pipe[2] = {-1, -1};
  int err_pipe[2];
  if (pipe(err_pipe) != 0 || (out == kCapture && pipe(out_pipe) != 0)) Fail("pipe");
  const pid_t pid = fork();
  if (pid < 0) Fail("fork");
  if (pid == 0) ExecWith(program, {in, out == kCapture ? out_pipe[1] : out, err_pipe[1]});
  close(err_pipe[1]);
  if (out_pipe[1] >= 0) close(out_pipe[1]);

  const auto deadline = Clock::now() + kRunLimit;
  e2e::RunResult r;
  if (out_pipe[0] >= 0) Drain(out_pipe[0], r.out, deadline);
  Drain(err_pipe[0], r.err, deadline);
  Reap(pid, r, deadline);
  if (out_pipe[0] >= 0) close(out_pipe[0]);
  close(err_pipe[0]);
  r.out = e2e::mask_addresses(r.out);
  r.err = e2e::mask_addresses(r.err);
  return r;
}

namespace {

// Whether `pid` is blocked in a read of descriptor 0, and how many bytes it had read before. The
// count is taken first: a read that completes between the two samples then cannot be mistaken for
// the next one, which is what the blocked read found after it must be. (Taken the other way round,
// a slow program, under an emulator on a busy machine, was seen still in its previous read with
// that read's bytes already counted, and the terminal hung up before the read the case is about.)
bool WaitingOnStandardInput(pid_t pid, long long& bytes_read) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  bytes_read = -1;
  while (io >> key >> bytes_read && key != "rchar:") {
  }
  std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
  std::string number, first_argument;
  syscall >> number >> first_argument;
  return number == "0" && first_argument == "0x0";
}

// Waits until the program reads its standard input again, having read `typed` bytes of it since
// its first such read (whose byte count `base` records).
bool WaitForRead(pid_t pid, long long& base, long long typed, Clock::time_point until) {
  while (Clock::now() < until) {
    long long bytes_read = 0;
    if (WaitingOnStandardInput(pid, bytes_read)) {
      if (base < 0) base = bytes_read;
      if (bytes_read - base >= typed) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

}  // namespace

e2e::RunResult run_until_hangup(const char* program, const std::vector<std::string>& lines) {
  signal(SIGPIPE, SIG_IGN);
  int master = -1, slave = -1;
  termios tio{};
  tio.c_lflag = ICANON;  // whole lines, no echo, no signals from typed keys
  tio.c_cflag = CS8 | CREAD | CLOCAL;
  if (openpty(&master, &slave, nullptr, &tio, nullptr) != 0) Fail("openpty");
  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) Fail("pipe");
  const pid_t pid = fork();
  if (pid < 0) Fail("fork");
  if (pid == 0) {
    // A session of its own without a controlling terminal: the hang-up reaches the program as
    // what its reads return, not as the signal that ends a login session.
    setsid();
    ExecWith(program, {slave, out_pipe[1], err_pipe[1]});
  }
  close(slave);
  close(out_pipe[1]);
  close(err_pipe[1]);

  const auto deadline = Clock::now() + kRunLimit;
  e2e::RunResult r;
  long long base = -1, typed = 0;
  for (const std::string& line : lines) {
    if (!WaitForRead(pid, base, typed, deadline)) break;
    if (write(master, line.data(), line.size()) < 0) Fail("write to terminal");
    typed += static_cast<long long>(line.size());
  }
  if (!WaitForRead(pid, base, typed, deadline)) r.stalled = "the read after the last line";
  close(master);
  Drain(out_pipe[0], r.out, deadline);
  Drain(err_pipe[0], r.err, deadline);
  Reap(pid, r, deadline);
  close(out_pipe[0]);
  close(err_pipe[0]);
  r.out = e2e::mask_addresses(r.out);
  r.err = e2e::mask_addresses(r.err);
  return r;
}

}  // namespace robustness

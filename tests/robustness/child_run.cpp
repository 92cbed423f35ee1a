#include "child_run.h"

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "tests/support/child_process.h"

namespace robustness {
namespace {

using child_process::Clock;

[[noreturn]] void Fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + std::strerror(errno)); }

}  // namespace

e2e::RunResult run_with(const std::string& program, int in, int out) {
  int err_pipe[2];
  if (pipe(err_pipe) != 0) Fail("pipe");
  const auto deadline = Clock::now() + child_process::kHangGuard;
  const pid_t pid = child_process::Start(child_process::CommandFor(program), {in, out, err_pipe[1]});
  close(err_pipe[1]);
  e2e::RunResult r;
  child_process::Drain(err_pipe[0], r.err, deadline);
  e2e::take_ending(child_process::Reap(pid, deadline), r);
  close(err_pipe[0]);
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

e2e::RunResult run_until_hangup(const std::string& program, const std::vector<std::string>& lines) {
  int master = -1, slave = -1;
  termios tio{};
  tio.c_lflag = ICANON;  // whole lines, no echo, no signals from typed keys
  tio.c_cflag = CS8 | CREAD | CLOCAL;
  if (openpty(&master, &slave, nullptr, &tio, nullptr) != 0) Fail("openpty");
  int out_pipe[2], err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) Fail("pipe");
  const auto deadline = Clock::now() + child_process::kHangGuard;
  // A session of its own without a controlling terminal: the hang-up reaches the program as what
  // its reads return, not as the signal that ends a login session.
  const pid_t pid = child_process::Start(child_process::CommandFor(program), {slave, out_pipe[1], err_pipe[1]},
                                         {.new_session = true});
  close(slave);
  close(out_pipe[1]);
  close(err_pipe[1]);

  e2e::RunResult r;
  long long base = -1, typed = 0;
  for (const std::string& line : lines) {
    if (!WaitForRead(pid, base, typed, deadline)) break;
    if (!child_process::WriteAll(master, line)) Fail("write to terminal");
    typed += static_cast<long long>(line.size());
  }
  if (!WaitForRead(pid, base, typed, deadline)) r.stalled = "the read after the last line";
  close(master);
  child_process::Drain(out_pipe[0], r.out, deadline);
  child_process::Drain(err_pipe[0], r.err, deadline);
  e2e::take_ending(child_process::Reap(pid, deadline), r);
  close(out_pipe[0]);
  close(err_pipe[0]);
  r.out = e2e::mask_addresses(r.out);
  r.err = e2e::mask_addresses(r.err);
  return r;
}

}  // namespace robustness

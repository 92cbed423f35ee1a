#include "child_run.h"

#include <termios.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/child_process.h"
#include "tests/support/handles.h"

namespace robustness {
namespace {

using child_process::Clock;

}  // namespace

e2e::RunResult run_with(const std::string& program, int in, int out) {
  support::Pipe err = support::MakePipe();
  const auto deadline = Clock::now() + child_process::kHangGuard;
  const pid_t pid = child_process::Start(child_process::CommandFor(program), {in, out, err.write.get()});
  err.write.reset();
  e2e::RunResult r;
  child_process::Drain(err.read.get(), r.err, deadline);
  e2e::take_ending(child_process::Reap(pid, deadline), r);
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
  termios tio{};
  tio.c_lflag = ICANON;  // whole lines, no echo, no signals from typed keys
  tio.c_cflag = CS8 | CREAD | CLOCAL;
  support::Terminal terminal = support::OpenTerminal(&tio);
  support::Pipe out = support::MakePipe();
  support::Pipe err = support::MakePipe();
  const auto deadline = Clock::now() + child_process::kHangGuard;
  // A session of its own without a controlling terminal: the hang-up reaches the program as what
  // its reads return, not as the signal that ends a login session.
  const pid_t pid = child_process::Start(child_process::CommandFor(program),
                                         {terminal.slave.get(), out.write.get(), err.write.get()},
                                         {.new_session = true});
  terminal.slave.reset();
  out.write.reset();
  err.write.reset();

  e2e::RunResult r;
  long long base = -1, typed = 0;
  for (const std::string& line : lines) {
    if (!WaitForRead(pid, base, typed, deadline)) break;
    if (!child_process::WriteAll(terminal.master.get(), line)) support::Fail("write to terminal");
    typed += static_cast<long long>(line.size());
  }
  if (!WaitForRead(pid, base, typed, deadline)) r.stalled = "the read after the last line";
  terminal.master.reset();
  child_process::Drain(out.read.get(), r.out, deadline);
  child_process::Drain(err.read.get(), r.err, deadline);
  e2e::take_ending(child_process::Reap(pid, deadline), r);
  r.out = e2e::mask_addresses(r.out);
  r.err = e2e::mask_addresses(r.err);
  return r;
}

}  // namespace robustness

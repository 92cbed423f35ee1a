#include "run_cerchio.h"

#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace e2e {
namespace {

using child_process::Clock;

[[noreturn]] void fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& o) noexcept : fd_(o.release()) {}
  Fd& operator=(Fd&& o) noexcept {
    reset(o.release());
    return *this;
  }
  ~Fd() { reset(); }
  int get() const { return fd_; }
  int release() {
    int f = fd_;
    fd_ = -1;
    return f;
  }
  void reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

Fd temp_file() {
  char name[] = "/tmp/cerchio-e2e-XXXXXX";
  int fd = mkostemp(name, O_CLOEXEC);
  if (fd < 0) fail("mkostemp");
  unlink(name);
  return Fd(fd);
}

std::string read_file(int fd) {
  std::string text;
  if (lseek(fd, 0, SEEK_SET) < 0) fail("lseek");
  char buf[4096];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  return text;
}

// Canonical mode with echo, output post-processing and CR translation off: the program's bytes
// arrive as written, and a typed line reaches it as typed.
termios terminal_settings() {
  termios tio{};
  tio.c_iflag = 0;  // no ICRNL: a typed CR arrives as CR
  tio.c_oflag = 0;  // no OPOST: the program's bytes arrive as written
  tio.c_cflag = CS8 | CREAD | CLOCAL;
  tio.c_lflag = ICANON;  // lines at their end; no echo, no signals, no editing keys
  for (auto& c : tio.c_cc) c = _POSIX_VDISABLE;
  tio.c_cc[VEOF] = 4;
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = 0;
  cfsetispeed(&tio, B38400);
  cfsetospeed(&tio, B38400);
  return tio;
}

}  // namespace

void take_ending(const child_process::Ending& ending, RunResult& r) {
  r.exited = ending.exited;
  r.status = ending.status;
  r.signal = ending.signal;
  r.timed_out = ending.timed_out;
}

RunResult run_cerchio(In in, Out out, std::string_view input) {
  RunResult r;
  Fd err = temp_file();
  if (in == In::Terminal && out == Out::Terminal) throw std::invalid_argument("both sides on the terminal");

  // The master side stays here; the slave becomes the child's input or output.
  Fd master, slave;
  if (in == In::Terminal || out == Out::Terminal) {
    termios tio = terminal_settings();
    int m = -1, sl = -1;
    if (openpty(&m, &sl, nullptr, &tio, nullptr) < 0) fail("openpty");
    master.reset(m);
    slave.reset(sl);
    fcntl(m, F_SETFD, FD_CLOEXEC);
  }

  Fd in_child, in_parent;  // the child's stdin; the parent's end of a pipe
  switch (in) {
    case In::Pipe: {
      int p[2];
      if (pipe2(p, O_CLOEXEC) < 0) fail("pipe2");
      in_child.reset(p[0]);
      in_parent.reset(p[1]);
      break;
    }
    case In::File:
      in_child = temp_file();
      child_process::WriteAll(in_child.get(), input);
      if (lseek(in_child.get(), 0, SEEK_SET) < 0) fail("lseek");
      break;
    case In::Closed:
      break;
    case In::Directory:
      in_child.reset(open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      if (in_child.get() < 0) fail("open /");
      break;
    case In::NullDevice:
      in_child.reset(open("/dev/null", O_RDONLY | O_CLOEXEC));
      if (in_child.get() < 0) fail("open /dev/null");
      break;
    case In::Terminal:
      in_child = std::move(slave);
      // Typed ahead: the terminal keeps the lines and hands the program one per read.
      child_process::WriteAll(master.get(), input);
      break;
  }

  Fd out_child, out_parent;
  switch (out) {
    case Out::Pipe:
    case Out::PipeNoReader: {
      int p[2];
      if (pipe2(p, O_CLOEXEC) < 0) fail("pipe2");
      out_parent.reset(p[0]);
      out_child.reset(p[1]);
      if (out == Out::PipeNoReader) out_parent.reset();
      break;
    }
    case Out::File:
      out_child = temp_file();
      break;
    case Out::DevFull:
      out_child.reset(open("/dev/full", O_WRONLY | O_CLOEXEC));
      if (out_child.get() < 0) fail("open /dev/full");
      break;
    case Out::Closed:
      break;
    case Out::Terminal:
      out_child = std::move(slave);
      break;
  }

  const auto deadline = Clock::now() + child_process::kHangGuard;
  const pid_t pid =
      child_process::Start(child_process::ProgramCommand(), {in_child.get(), out_child.get(), err.get()});
  in_child.reset();
  if (out != Out::File) out_child.reset();

  // What the program writes, read while it runs: a pipe's reader, or the terminal's screen,
  // until the program's end closes the slave side.
  const int shown = out == Out::Pipe ? out_parent.get() : master.get();
  std::string& shown_text = out == Out::Pipe || out == Out::Terminal ? r.out : r.screen;
  if (in == In::Pipe && shown >= 0) {
    child_process::Exchange(in_parent.release(), input, shown, shown_text, deadline);
  } else {
    if (in == In::Pipe) {
      child_process::WriteAll(in_parent.get(), input);
      in_parent.reset();
    }
    if (shown >= 0) child_process::Drain(shown, shown_text, deadline);
  }
  // With input from a terminal and output to a pipe, the terminal's screen too.
  if (out == Out::Pipe && master.get() >= 0) child_process::Drain(master.get(), r.screen, deadline);
  take_ending(child_process::Reap(pid, deadline), r);
  if (out == Out::File) r.out = read_file(out_child.get());
  r.out = mask_addresses(std::move(r.out));
  r.screen = mask_addresses(std::move(r.screen));
  r.err = mask_addresses(read_file(err.get()));
  return r;
}

RunResult run_cerchio_pty(const std::vector<PtyStep>& steps) {
  RunResult r;
  Fd err = temp_file();
  termios tio = terminal_settings();
  int m = -1, sl = -1;
  if (openpty(&m, &sl, nullptr, &tio, nullptr) < 0) fail("openpty");
  Fd master(m), slave(sl);
  fcntl(m, F_SETFD, FD_CLOEXEC);

  const auto deadline = Clock::now() + child_process::kHangGuard;
  // Started as from a shell on the terminal: it is the program's controlling terminal.
  const pid_t pid = child_process::Start(child_process::ProgramCommand(), {slave.get(), slave.get(), err.get()},
                                         {.controlling_terminal = 0});
  slave.reset();

  std::size_t from = 0;  // behind what the previous step waited for
  for (const PtyStep& step : steps) {
    if (!step.wait_for.empty() && child_process::DrainUntil(master.get(), r.out, from, step.wait_for, deadline) !=
                                      child_process::Drained::kFound) {
      r.stalled = step.wait_for;
      break;
    }
    child_process::WriteAll(master.get(), step.send);
  }
  if (r.stalled.empty()) child_process::Drain(master.get(), r.out, deadline);
  // A run that stopped short may still be on its way out; one that waits
  // for input will not get any more.
  take_ending(child_process::Reap(pid, r.stalled.empty() ? deadline
                                                         : std::min(deadline, Clock::now() + std::chrono::milliseconds(200))),
              r);
  r.out = mask_addresses(std::move(r.out));
  r.err = mask_addresses(read_file(err.get()));
  return r;
}

std::string escaped(std::string_view bytes) {
  std::string s = "\"";
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    switch (c) {
      case '\r': s += "\\r"; break;
      case '\n':
        s += "\\n";
        if (i + 1 < bytes.size()) s += "\"\n\"";  // one printed line per line of text
        break;
      case '\t': s += "\\t"; break;
      case '\\': s += "\\\\"; break;
      case '"': s += "\\\""; break;
      default:
        if (c >= 32 && c < 127) {
          s += static_cast<char>(c);
        } else {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02X", c);
          s += hex;
        }
    }
  }
  return s + "\"";
}

std::string describe(const RunResult& r) {
  std::string s;
  if (r.timed_out) s += "timed out and killed; ";
  if (!r.stalled.empty()) s += "never showed " + escaped(r.stalled) + "; ";
  if (r.exited) {
    s += "exit status " + std::to_string(r.status);
  } else if (r.signal != 0) {
    s += "killed by signal " + std::to_string(r.signal);
  } else {
    s += "did not end";
  }
  if (r.exited && r.status == 127) s += " (127: the binary could not be started?)";
  return s;
}

}  // namespace e2e

#include "run_cerchio.h"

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

using Clock = std::chrono::steady_clock;

// A hang guard, not a time limit: a run of the dialogue takes milliseconds, also
// under the sanitizers or an emulator on a busy machine; a child still alive
// after a minute is hanging, and that is a fault to report. A run under Wine
// may ask for longer.
#ifndef CERCHIO_RUN_LIMIT_SECONDS
#define CERCHIO_RUN_LIMIT_SECONDS 60
#endif
constexpr auto kRunLimit = std::chrono::seconds(CERCHIO_RUN_LIMIT_SECONDS);

[[noreturn]] void fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// The child's descriptors are set up with dup2 onto 0, 1 and 2; if the test
// process itself had one of those closed, a new pipe could land there and be
// clobbered by another dup2. Keeping 0..2 occupied rules that out.
void occupy_standard_descriptors() {
  static const bool done = [] {
    for (int fd = 0; fd <= 2; ++fd) {
      if (fcntl(fd, F_GETFD) == -1) {
        int n = open("/dev/null", O_RDWR);
        if (n != fd) fail("reopening a standard descriptor");
      }
    }
    // Feeding a child that has already ended must not kill the test process;
    // the child gets the default disposition back before exec.
    signal(SIGPIPE, SIG_IGN);
    return true;
  }();
  (void)done;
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

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;  // the child is gone; what it did not read is its own affair
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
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

int remaining_ms(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Reads what is there, waiting until the deadline. False at end of file, on
// a terminal whose slave side is gone (EIO), or when time is up.
bool read_some(int fd, std::string& into, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    int ready = poll(&p, 1, remaining_ms(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    char buf[4096];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    into.append(buf, static_cast<size_t>(n));
    return true;
  }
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

// In the child between fork and exec: only async-signal-safe calls.
void reset_signals_in_child() {
  // Whether a vanished reader kills the program is part of what is tested,
  // so the child must not inherit the test process's SIG_IGN.
  signal(SIGPIPE, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// A build for another processor runs its program through the user-mode emulator.
[[noreturn]] void exec_cerchio() {
#ifdef CERCHIO_EMULATOR
  execl(CERCHIO_EMULATOR, CERCHIO_EMULATOR, "-L", CERCHIO_EMULATOR_ROOT, CERCHIO_BINARY, static_cast<char*>(nullptr));
#else
  execl(CERCHIO_BINARY, "cerchio", static_cast<char*>(nullptr));
#endif
  _exit(127);
}

void finish(pid_t pid, RunResult& r, Clock::time_point deadline) {
  int st = 0;
  for (;;) {
    pid_t w = waitpid(pid, &st, WNOHANG);
    if (w == pid) break;
    if (w < 0 && errno != EINTR) fail("waitpid");
    if (Clock::now() >= deadline) {
      kill(pid, SIGKILL);
      while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
      }
      r.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (WIFEXITED(st)) {
    r.exited = true;
    r.status = WEXITSTATUS(st);
  } else if (WIFSIGNALED(st)) {
    r.signal = WTERMSIG(st);
  }
}

}  // namespace

RunResult run_cerchio(In in, Out out, std::string_view input) {
  occupy_standard_descriptors();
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
    fcntl(sl, F_SETFD, FD_CLOEXEC);
  }

  Fd in_child, in_parent;  // the child's stdin; the parent's end of a pipe
  switch (in) {
    case In::Pipe: {
      int p[2];
      if (pipe2(p, O_CLOEXEC) < 0) fail("pipe2");
      in_child.reset(p[0]);
      in_parent.reset(p[1]);
      // A pipe holds 64 KiB; one write of the whole input also keeps the
      // bytes together for a reader that asks for 256 at a time.
      if (input.size() > 60000) throw std::invalid_argument("input too long for a pipe");
      break;
    }
    case In::File:
      in_child = temp_file();
      write_all(in_child.get(), input);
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
      write_all(master.get(), input);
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

  const auto deadline = Clock::now() + kRunLimit;
  pid_t pid = fork();
  if (pid < 0) fail("fork");
  if (pid == 0) {
    reset_signals_in_child();
    if (in_child.get() >= 0) {
      dup2(in_child.get(), 0);
    } else {
      close(0);
    }
    if (out_child.get() >= 0) {
      dup2(out_child.get(), 1);
    } else {
      close(1);
    }
    dup2(err.get(), 2);
    exec_cerchio();
  }

  in_child.reset();
  if (in == In::Pipe) {
    write_all(in_parent.get(), input);
    in_parent.reset();
  }
  if (out == Out::Pipe) {
    out_child.reset();
    while (read_some(out_parent.get(), r.out, deadline)) {
    }
  }
  if (master.get() >= 0) {
    // The screen, until the program's end closes the slave side.
    if (out == Out::Terminal) out_child.reset();
    std::string& screen = out == Out::Terminal ? r.out : r.screen;
    while (read_some(master.get(), screen, deadline)) {
    }
  }
  finish(pid, r, deadline);
  if (out == Out::File) r.out = read_file(out_child.get());
  r.out = mask_addresses(std::move(r.out));
  r.screen = mask_addresses(std::move(r.screen));
  r.err = mask_addresses(read_file(err.get()));
  return r;
}

RunResult run_cerchio_pty(const std::vector<PtyStep>& steps) {
  occupy_standard_descriptors();
  RunResult r;
  Fd err = temp_file();

  termios tio = terminal_settings();

  const auto deadline = Clock::now() + kRunLimit;
  int master_fd = -1;
  pid_t pid = forkpty(&master_fd, nullptr, &tio, nullptr);
  if (pid < 0) fail("forkpty");
  if (pid == 0) {
    reset_signals_in_child();
    dup2(err.get(), 2);
    exec_cerchio();
  }
  Fd master(master_fd);

  size_t from = 0;
  for (const PtyStep& step : steps) {
    if (!step.wait_for.empty()) {
      size_t at;
      while ((at = r.out.find(step.wait_for, from)) == std::string::npos) {
        if (!read_some(master.get(), r.out, deadline)) break;
      }
      if (at == std::string::npos) {
        r.stalled = step.wait_for;
        break;
      }
      from = at + step.wait_for.size();
    }
    write_all(master.get(), step.send);
  }
  if (r.stalled.empty()) {
    while (read_some(master.get(), r.out, deadline)) {
    }
  }
  // A run that stopped short may still be on its way out; one that waits
  // for input will not get any more.
  finish(pid, r, r.stalled.empty() ? deadline : std::min(deadline, Clock::now() + std::chrono::milliseconds(200)));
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

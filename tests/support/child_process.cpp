/*
 * Runs a program as a child on chosen descriptors, feeds it, collects its output and learns how it
 * ended. TakeArguments fills a process-wide table that the command builders read, so it has to
 * come before them. Start forks and executes the command; the caller then exchanges bytes with the
 * child and finishes with Reap, which kills a child that outlasts its time. Deadlines are points
 * in time rather than durations, so one value can bound a whole series of calls.
 */
#include "tests/support/child_process.h"

#include "tests/support/handles.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <stdexcept>
#include <thread>

namespace child_process {
namespace {

using support::Fail;

// Built on first use, so it does not depend on the order in which statics are set up. std::less<>
// lets find take a string_view without making a string.
std::map<std::string, std::string, std::less<>>& Arguments() {
  static std::map<std::string, std::string, std::less<>> arguments;
  return arguments;
}

// A deadline already past gives 0, which makes poll return at once; a negative number would make
// it wait without limit.
int RemainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Feeding a child that has already ended must not kill the test process; each child gets the
// default disposition back before its exec.
void IgnoreBrokenPipes() {
  static const bool done = (signal(SIGPIPE, SIG_IGN), true);
  (void)done;
}

}  // namespace

// GoogleTest must parse the command line first: --gtest_filter=X has the same form, would be
// stored here, and is then hidden by argc = 1. A name given twice keeps its last value.
bool TakeArguments(int& argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const auto equals = argument.find('=');
    if (!argument.starts_with("--") || equals == std::string_view::npos) {
      std::fprintf(stderr, "%s: unknown argument %s (the harness takes --NAME=VALUE)\n", argv[0], argv[i]);
      return false;
    }
    // The first equals sign divides, so "--a=b=c" stores "b=c" under "a".
    Arguments()[std::string(argument.substr(2, equals - 2))] = std::string(argument.substr(equals + 1));
  }
  argc = 1;
  return true;
}

// A missing argument and one given an empty value look the same to the caller.
std::string Argument(std::string_view name) {
  const auto found = Arguments().find(name);
  return found == Arguments().end() ? std::string() : found->second;
}

std::vector<std::string> CommandFor(const std::string& program) {
  std::vector<std::string> command;
  const std::string launcher = Argument("launcher");
  if (!launcher.empty()) command.push_back(launcher);
  command.push_back(program);
  return command;
}

std::vector<std::string> ProgramCommand() {
  const std::string program = Argument("program");
  if (program.empty()) throw std::invalid_argument("no program under test: give --program=PATH");
  return CommandFor(program);
}

pid_t Start(const std::vector<std::string>& command, const int (&fds)[3], StartOptions options) {
  IgnoreBrokenPipes();
  // Built before the fork, because allocating in the child is not async-signal-safe. The pointers
  // borrow from `command`.
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) Fail("fork");
  if (pid != 0) return pid;

  // In the child: async-signal-safe calls only. The descriptors move above 2 first, so that the
  // dup2 onto 0..2 cannot clobber one of them.
  int high[3];
  // With fds {1, 0, 2}, a direct dup2(1, 0) would overwrite descriptor 0 before it was copied to
  // 1. A negative entry leaves that standard handle closed.
  for (int i = 0; i < 3; ++i) high[i] = fds[i] < 0 ? -1 : fcntl(fds[i], F_DUPFD, 10);
  for (int i = 0; i < 3; ++i) {
    if (high[i] < 0) {
      close(i);
    } else if (dup2(high[i], i) < 0) {
      _exit(126);
    }
  }
  // An inherited write end of a pipe would keep its reader from ever seeing the end of file.
  for (int fd = 3; fd < 1024; ++fd) close(fd);
  // Only a session leader can take a controlling terminal, so setsid comes first. The loop above
  // has closed 3 to 1023, so the terminal's number has to be one of the child's own 0 to 2.
  if (options.new_session || options.controlling_terminal >= 0) setsid();
  if (options.controlling_terminal >= 0 && ioctl(options.controlling_terminal, TIOCSCTTY, 0) < 0) _exit(126);
  // The signal mask and ignored signals survive exec, so both are reset here.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
  signal(SIGHUP, SIG_DFL);
  execv(argv[0], argv.data());
  // Reached only if execv fails. _exit skips the exit handlers and stdio buffers copied from the
  // test process.
  _exit(127);
}

bool WriteAll(int fd, std::string_view bytes) {
  IgnoreBrokenPipes();
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Searches all text gathered so far, so a match split between two reads is found. `from` moves
// past each match: for "? " in "ab? cd? " it goes from 0 to 4, then to 8, so a repeated prompt is
// matched once per call. At the end or the deadline it stays put.
Drained DrainUntil(int fd, std::string& into, std::size_t& from, std::string_view text, Clock::time_point deadline) {
  for (;;) {
    if (const auto at = into.find(text, from); !text.empty() && at != std::string::npos) {
      from = at + text.size();
      return Drained::kFound;
    }
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, RemainingMs(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) Fail("poll");
    if (ready == 0) return Drained::kDeadline;
    char chunk[4096];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Drained::kEnd;  // end of file, or EIO once a terminal's other side is gone
    into.append(chunk, static_cast<std::size_t>(n));
  }
}

Drained Drain(int fd, std::string& into, Clock::time_point deadline) {
  std::size_t from = 0;
  return DrainUntil(fd, into, from, {}, deadline);
}

// Reads while it writes: a child blocked on a full output pipe would stop taking input, and both
// sides would wait forever. `in` is closed once the input is spent, which gives the child its end
// of file, and before either return; `out` stays open.
Drained Exchange(int in, std::string_view input, int out, std::string& into, Clock::time_point deadline) {
  IgnoreBrokenPipes();
  const int flags = fcntl(in, F_GETFL);
  // POLLOUT promises room for some bytes, not for all; a blocking write of a long input would
  // sleep without regard to the deadline.
  fcntl(in, F_SETFL, flags | O_NONBLOCK);
  bool writing = true;
  auto stop_writing = [&] {
    if (writing) close(in);
    writing = false;
  };
  if (input.empty()) stop_writing();
  for (;;) {
    // poll skips an entry whose descriptor is -1.
    pollfd p[2] = {{out, POLLIN, 0}, {writing ? in : -1, POLLOUT, 0}};
    const int ready = poll(p, 2, RemainingMs(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) Fail("poll");
    if (ready == 0) {
      stop_writing();
      return Drained::kDeadline;
    }
    // Any event counts, an error too: if the child has closed its input, the write fails, writing
    // stops and its output is still read.
    if (writing && p[1].revents != 0) {
      const ssize_t n = write(in, input.data(), input.size());
      if (n > 0) input.remove_prefix(static_cast<std::size_t>(n));
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || input.empty()) stop_writing();
    }
    if (p[0].revents != 0) {
      char chunk[4096];
      const ssize_t n = read(out, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        stop_writing();
        return Drained::kEnd;
      }
      into.append(chunk, static_cast<std::size_t>(n));
    }
  }
}

namespace {

Ending EndingOf(int status) {
  Ending ending;
  if (WIFEXITED(status)) {
    ending.exited = true;
    ending.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    ending.signal = WTERMSIG(status);
  }
  return ending;
}

}  // namespace

// An ending is handed out once. waitpid has then released the child, and another call for the same
// pid goes to Fail.
std::optional<Ending> Ended(pid_t pid) {
  int status = 0;
  pid_t waited;
  while ((waited = waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
  }
  if (waited < 0) Fail("waitpid");
  if (waited == 0) return std::nullopt;
  return EndingOf(status);
}

Ending Reap(pid_t pid, Clock::time_point deadline) {
  for (;;) {
    // Checked before the clock, so a child that has already ended is reported properly even after
    // the deadline.
    if (const auto ending = Ended(pid)) return *ending;
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  Ending ending = EndingOf(status);
  // The child may have ended by itself just before the kill; it still counts as timed out, not as
  // exited.
  ending.exited = false;
  ending.timed_out = true;
  return ending;
}

}  // namespace child_process

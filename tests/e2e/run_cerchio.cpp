#include "run_cerchio.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "tests/support/child_process.h"
#include "tests/support/handles.h"

namespace e2e {
namespace {

using child_process::Clock;

using support::Fd;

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
  Fd err = support::TempFile();
  if (in == In::Terminal && out == Out::Terminal) throw std::invalid_argument("both sides on the terminal");

  // The master side stays here; the slave becomes the child's input or output.
  support::Terminal terminal;
  if (in == In::Terminal || out == Out::Terminal) {
    const termios tio = terminal_settings();
    terminal = support::OpenTerminal(&tio);
  }
  Fd& master = terminal.master;

  Fd in_child, in_parent;  // the child's stdin; the parent's end of a pipe
  switch (in) {
    case In::Pipe: {
      support::Pipe pipe = support::MakePipe();
      in_child = std::move(pipe.read);
      in_parent = std::move(pipe.write);
      break;
    }
    case In::File:
      in_child = support::TempFile(input);
      break;
    case In::Closed:
      break;
    case In::Directory:
      in_child = support::OpenNamed("/", O_RDONLY | O_DIRECTORY);
      break;
    case In::NullDevice:
      in_child = support::OpenNamed("/dev/null", O_RDONLY);
      break;
    case In::Terminal:
      in_child = std::move(terminal.slave);
      // Typed ahead: the terminal keeps the lines and hands the program one per read.
      child_process::WriteAll(master.get(), input);
      break;
  }

  Fd out_child, out_parent;
  switch (out) {
    case Out::Pipe:
    case Out::PipeNoReader: {
      support::Pipe pipe = support::MakePipe();
      out_parent = std::move(pipe.read);
      out_child = std::move(pipe.write);
      if (out == Out::PipeNoReader) out_parent.reset();
      break;
    }
    case Out::File:
      out_child = support::TempFile();
      break;
    case Out::DevFull:
      out_child = support::OpenNamed("/dev/full", O_WRONLY);
      break;
    case Out::Closed:
      break;
    case Out::Terminal:
      out_child = std::move(terminal.slave);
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
  if (out == Out::File) r.out = support::ReadFile(out_child.get());
  r.out = mask_addresses(std::move(r.out));
  r.screen = mask_addresses(std::move(r.screen));
  r.err = mask_addresses(support::ReadFile(err.get()));
  return r;
}

RunResult run_cerchio_pty(const std::vector<PtyStep>& steps) {
  RunResult r;
  Fd err = support::TempFile();
  const termios tio = terminal_settings();
  support::Terminal terminal = support::OpenTerminal(&tio);
  Fd& master = terminal.master;
  Fd& slave = terminal.slave;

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
  r.err = mask_addresses(support::ReadFile(err.get()));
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
  // An unexpected ending says who ended the run only on standard error: the program writes
  // nothing there, but a launcher, an emulator or Wine does.
  if (!r.err.empty()) s += "; standard error: " + escaped(r.err);
  return s;
}

}  // namespace e2e

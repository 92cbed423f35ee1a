// Child processes for the end-to-end tests: the program under test and what starts it, both named
// on the test program's command line; its standard handles set up exactly; its output drained and
// its end awaited under a hang guard.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace child_process {

using Clock = std::chrono::steady_clock;

// Takes the harness's own arguments out of a test program's command line, after GoogleTest took
// its own: "--NAME=VALUE" for any NAME. The harness reads two of them:
//   --program=PATH   the program under test
//   --launcher=PATH  what runs it, given the program's path as its first argument: the emulator's
//                    wrapper for a build for another processor, a Wine session's for a Windows one
// A test may read more (Argument). False, after saying why on standard error, for an argument
// that is not of that form.
bool TakeArguments(int& argc, char** argv);

// The value of "--name=…"; empty when the command line has none.
std::string Argument(std::string_view name);

// What starts a program: its launcher, if one was given, then the program.
std::vector<std::string> CommandFor(const std::string& program);

// CommandFor(the --program argument); throws when there is none.
std::vector<std::string> ProgramCommand();

inline constexpr int kClosed = -1;

struct StartOptions {
  bool new_session = false;
  // The index (0..2) of the descriptor that becomes the child's controlling terminal, as for a
  // program started from a shell on it; -1: none. Implies a session of its own.
  int controlling_terminal = -1;
};

// Starts `command` with `fds` as its standard input, output and error (kClosed: not open). The
// child keeps no other descriptor, and gets the default signal dispositions and an empty mask, so
// that a vanished reader or a hang-up acts on it as on a program started from a shell.
pid_t Start(const std::vector<std::string>& command, const int (&fds)[3], StartOptions options = {});

// Writes all of `bytes`; false once the reader is gone.
bool WriteAll(int fd, std::string_view bytes);

// Reads `fd` into `into` until its end (or, on a terminal, the hang-up of its other side) or until
// `deadline`.
enum class Drained { kEnd, kFound, kDeadline };
Drained Drain(int fd, std::string& into, Clock::time_point deadline);

// Reads `fd` into `into` until `text` stands in it at or after `from` (kFound, with `from` moved
// behind it), or as Drain.
Drained DrainUntil(int fd, std::string& into, std::size_t& from, std::string_view text, Clock::time_point deadline);

// Writes `input` to `in` and reads `out` into `into` together, so that neither side waits on a
// full pipe whatever the input's length. Takes `in` over: closes it once all is written, the
// reader is gone or `out` has ended. Returns how `out` ended.
Drained Exchange(int in, std::string_view input, int out, std::string& into, Clock::time_point deadline);

// How a child ended.
struct Ending {
  bool exited = false;  // through exit, with `status`
  int status = -1;
  int signal = 0;  // the signal that ended it
  bool timed_out = false;  // still running at the deadline, and killed
};

// How the child ended, if it has; it is then reaped.
std::optional<Ending> Ended(pid_t pid);

// Waits for the child's end until `deadline`, then kills it.
Ending Reap(pid_t pid, Clock::time_point deadline);

// A hang guard, not a time limit: a run of the dialogue takes milliseconds, also under the
// sanitizers, an emulator or Wine on a busy machine; a child still alive after two minutes hangs,
// and that is a fault to report.
inline constexpr auto kHangGuard = std::chrono::minutes(2);

}  // namespace child_process

// Runs the program under test (the calculator, or a test program built from its code: the one
// named by --program, see tests/support/child_process.h) with exact input bytes on each kind of
// standard handle, and collects exact output bytes and how the process ended.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/report_addresses.h"
#include "tests/support/child_process.h"

namespace e2e {

using support::mask_addresses;

// What the child's standard input is.
enum class In {
  Pipe,       // a pipe holding the bytes, write end closed
  File,       // a regular temporary file holding the bytes
  Closed,      // descriptor 0 not open at all
  Directory,   // a directory opened read-only
  NullDevice,  // /dev/null: a character device that is always at its end
  Terminal,    // a pseudo-terminal on which the bytes are typed before the program starts
};

// What the child's standard output is.
enum class Out {
  Pipe,          // a pipe read until the child closes it
  File,          // a regular temporary file, read back after the exit
  DevFull,       // /dev/full: a character device that refuses every write
  PipeNoReader,  // a pipe whose read end is closed before the child starts
  Closed,        // descriptor 1 not open at all
  Terminal,      // a pseudo-terminal, whose screen is read until the program has gone
};

struct RunResult {
  std::string out;  // standard output, addresses masked
  std::string err;  // standard error, addresses masked
  bool exited = false;   // ended through exit with a status
  int status = -1;       // exit status when exited
  int signal = 0;        // terminating signal when killed
  bool timed_out = false;
  std::string stalled;   // on a terminal: the text the run never showed
  std::string screen;    // with input from a terminal and output elsewhere: what the terminal showed
};

// One exchange on a terminal: wait until `wait_for` has appeared in the
// output (after what the previous step waited for), then type `send`.
// An empty `wait_for` types at once.
struct PtyStep {
  std::string wait_for;
  std::string send;
};

// Standard error is always a regular temporary file of its own. One side at most on a terminal,
// set up as run_cerchio_pty's; the dialogue with both sides there is run_cerchio_pty's.
RunResult run_cerchio(In in, Out out, std::string_view input);

// Standard input and output on the slave side of a pseudo-terminal in
// canonical mode with echo, output post-processing and CR translation off.
RunResult run_cerchio_pty(const std::vector<PtyStep>& steps);

// How a child ended, into the result.
void take_ending(const child_process::Ending& ending, RunResult& r);

// Bytes as C-like escapes, for failure messages.
std::string escaped(std::string_view bytes);

// A one-line account of how the child ended, for failure messages.
std::string describe(const RunResult& r);

}  // namespace e2e

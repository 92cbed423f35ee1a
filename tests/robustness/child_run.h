// Runs the calculator with standard handles the common harness does not offer: any descriptor or
// none at all as standard input or output, and a terminal that hangs up while the program waits.
#pragma once

#include <string>
#include <vector>

#include "run_cerchio.h"

namespace robustness {

inline constexpr int kClosed = -1;

// `in` and `out` become the child's standard input and output as they are (kClosed: not open);
// with `out` kCapture, standard output is a pipe whose bytes come back in `out` of the result.
// Standard error is always a captured pipe.
inline constexpr int kCapture = -2;
e2e::RunResult run_with(const char* program, int in, int out);

// The calculator reading from the slave side of a pseudo-terminal (canonical mode, no echo) that is
// not its controlling terminal, writing to a captured pipe. Each line is typed once the program
// waits in a read of its standard input and has taken everything typed before; once it waits after
// the last line, the master side is closed, so the terminal hangs up under that read.
e2e::RunResult run_until_hangup(const char* program, const std::vector<std::string>& lines);

}  // namespace robustness

// Runs a program with standard handles the common harness does not offer: any descriptors as
// standard input and output, and a terminal that hangs up while the program waits.
#pragma once

#include <string>
#include <vector>

#include "run_cerchio.h"

namespace robustness {

// `in` and `out` become the child's standard input and output as they are; standard error is a
// captured pipe.
e2e::RunResult run_with(const std::string& program, int in, int out);

// The program reading from the slave side of a pseudo-terminal (canonical mode, no echo) that is
// not its controlling terminal, writing to a captured pipe. Each line is typed once the program
// waits in a read of its standard input and has taken everything typed before; once it waits after
// the last line, the master side is closed, so the terminal hangs up under that read.
e2e::RunResult run_until_hangup(const std::string& program, const std::vector<std::string>& lines);

}  // namespace robustness

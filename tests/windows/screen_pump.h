// The program's side of a terminal rendered on a Screen while it runs: what it writes to the
// pseudo-terminal is read from the master side, rendered, and the screen's answers to its queries
// written back.
#pragma once

#include <sys/types.h>

#include "tests/support/child_process.h"
#include "tests/windows/screen.h"

namespace screen_test {

enum class Pumped { kData, kQuiet, kEnd };

// Renders what arrives within `wait_ms`: kQuiet when nothing did, kEnd when the other side is gone.
Pumped Pump(int master, Screen& screen, int wait_ms);

// Renders until the child `pid` has ended (killed after the hang guard), then what it wrote last.
child_process::Ending RenderUntilEnd(int master, Screen& screen, pid_t pid);

}  // namespace screen_test

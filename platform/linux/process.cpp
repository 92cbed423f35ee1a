#include "platform/process.h"

#include <csignal>
#include <cstdlib>

namespace platform {

void PrepareProcess() { std::signal(SIGPIPE, SIG_IGN); }

// exit rather than _exit: nothing in the program buffers behind the channels' back, and the
// sanitizers run their leak and exit-time checks from exit.
void ExitProcess(std::uint32_t status) { std::exit(static_cast<int>(status)); }

}  // namespace platform

// Process-wide settings made once at start and the end of the process.
#pragma once

#include <cstdint>

namespace platform {

// A write to a pipe whose reader has gone must fail like any other write instead of killing the
// process, so the broken-pipe signal is ignored.
void PrepareProcess();

[[noreturn]] void ExitProcess(std::uint32_t status);

}  // namespace platform

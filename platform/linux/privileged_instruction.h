// Instructions only the kernel may run. At user level the processor refuses them with a
// general-protection fault, which Linux reports like every other one (SIGSEGV sent by the kernel,
// with no address): only the bytes of the instruction tell a privileged instruction apart.
#pragma once

#include <cstdint>

namespace platform {

// Whether `bytes` (as read at the fault address, possibly cut short) begin with such an
// instruction. Async-signal-safe.
bool IsPrivilegedInstruction(const std::uint8_t* bytes, int size);

}  // namespace platform

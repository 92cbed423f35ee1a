// Where an unmasked x87 exception surfaces. The processor raises it at the next waiting x87
// instruction after the one that caused it, which places the dialogue's run-time error 205 at the
// statement after an overflowing store. qemu's x87 (TCG) raises it only at an explicit fwait, so
// under qemu such a run goes on with an infinity and ends with status 0; Bochs's x87 defers as the
// processor does. The emulated x86-64 machine (scripts/x86-guest) names its emulator in
// CERCHIO_GUEST_EMULATOR.
#pragma once

#include <cstdlib>
#include <cstring>

namespace x87_traps {

inline constexpr const char* kOnlyAtFwait =
    "qemu's x87 raises a pending floating-point exception only at an explicit fwait, not at the next waiting "
    "x87 instruction as the processor does; Bochs runs this case (make test-windows-i686)";

inline bool DeferredAsTheProcessorDoes() {
  const char* emulator = std::getenv("CERCHIO_GUEST_EMULATOR");
  return emulator == nullptr || std::strcmp(emulator, "qemu") != 0;
}

}  // namespace x87_traps

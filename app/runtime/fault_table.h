// What each processor fault ends the run with: the run-time error number and whether the
// floating-point unit is put back into the start-up mode before the stop.
#pragma once

#include <cstdint>

namespace app {

struct FaultMapping {
  std::uint8_t number;  // the run-time error
  bool reset;           // whether the floating-point unit is reset before the stop
};

// The mapping of an exception code. Async-signal-safe.
FaultMapping MapExceptionCode(std::uint32_t code);

// The exception code of a floating-point trap raised with the exception flags `exceptions` (the
// unmasked ones, at least one): of several at once, the one the x87 reports, by its priority.
std::uint32_t FloatingPointTrapCode(std::uint8_t exceptions);

}  // namespace app

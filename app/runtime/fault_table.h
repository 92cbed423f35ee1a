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

}  // namespace app

// The software unit's exceptions, raised by the fault program where the unit is the extended
// arithmetic (64-bit ARM, WebAssembly) as the x87's are on x86: an operation leaves its exception
// pending, and the waiting step of the next operation delivers it, through the unit's trap handler.
// Each routine lets one more exception trap besides the start-up's three where it needs to, and
// keeps its own frame.
#pragma once

#include <span>

#include "tests/faults/fault_program_port.h"

namespace fault_program {

// The choices z, v, o, u, e and p, as the x87's rows on x86.
std::span<const Fault> SoftUnitFaults();

}  // namespace fault_program

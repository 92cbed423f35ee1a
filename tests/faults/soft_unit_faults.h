// The software unit's exceptions in the fault program, for every port without an x87: an
// operation leaves its exception pending, and the waiting step of the next operation delivers
// it, through the unit's trap handler, as the x87's are delivered on x86. Each routine lets one
// more exception trap besides the start-up's three where it needs to. The file gives these ports'
// LoadProgramMode and WriteMode too.
#pragma once

#include <span>

#include "tests/faults/fault_program_port.h"

namespace fault_program {

// The faults 'z', 'v', 'o', 'u', 'e' and 'p' of the software unit.
std::span<const Fault> SoftUnitFaults();

}  // namespace fault_program

// The rows of the fault suite that the 64-bit ARM Linux program raises.
#if !defined(__aarch64__)
#error "tests/faults/fault_system_linux_aarch64.cpp is the 64-bit ARM port's, and this compiler builds for another processor"
#endif

#include "tests/faults/fault_rows.h"

namespace fault_rows {

extern const System kThisSystem = kLinuxArm64;

}  // namespace fault_rows

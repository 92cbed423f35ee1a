// The rows of the fault suite that the s390x Linux program raises: its integer division by zero
// is a fixed-point divide exception, and it runs here under qemu.
#if !defined(__s390x__)
#error "tests/faults/fault_system_linux_s390x.cpp is the s390x port's, and this compiler builds for another processor"
#endif

#include "tests/faults/fault_rows.h"

namespace fault_rows {

extern const System kThisSystem = static_cast<System>(kLinux | kIntegerDivideTraps | kUnderQemu);

}  // namespace fault_rows

// The rows of the fault suite that the x86-64 Linux program raises.
#if !defined(__x86_64__)
#error "tests/faults/fault_system_linux_x86_64.cpp is the x86-64 port's, and this compiler builds for another processor"
#endif

#include "tests/faults/fault_rows.h"

namespace fault_rows {

extern const System kThisSystem = kLinuxX86_64;

}  // namespace fault_rows

// The rows of the fault suite that the WebAssembly program raises. The suite is the host's, built
// for this machine and pointed at the program under Node.js (tests/web), so this file is compiled
// by the host's compiler: it names the system it tests, not the one it runs on.
#include "tests/faults/fault_rows.h"

namespace fault_rows {

extern const System kThisSystem = kWebAssembly;

}  // namespace fault_rows

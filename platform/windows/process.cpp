#include "platform/process.h"

#include "platform/windows/win32.h"

namespace platform {

// A write to a pipe whose reader has gone fails with an error number here; there is no signal
// to set aside.
void PrepareProcess() {}

#ifdef CERCHIO_COVERAGE
// gcov's counters are written by the C library's exit, which ExitProcess never reaches.
extern "C" void __gcov_dump();
#endif

void ExitProcess(std::uint32_t status) {
#ifdef CERCHIO_COVERAGE
  __gcov_dump();
#endif
  ::ExitProcess(status);
}

}  // namespace platform

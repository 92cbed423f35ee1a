#include "platform/process.h"

#include "platform/windows/win32.h"

namespace platform {

// A write to a pipe whose reader has gone fails with an error number here; there is no signal
// to set aside.
void PrepareProcess() {}

void ExitProcess(std::uint32_t status) { ::ExitProcess(status); }

}  // namespace platform

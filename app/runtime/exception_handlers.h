// The crash path's filter and the software unit's trap, installed at the start and removed by the
// stop (the contract: app/runtime/fault_filter.h).
#pragma once

namespace app {

void install_exception_handlers();
void remove_exception_handlers();

}  // namespace app

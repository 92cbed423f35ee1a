/*
 * Connects and disconnects the two ways a fault reaches the stop: the platform's exception filter
 * and, where extended arithmetic is done in software, that unit's trap handler.
 */
#include "app/runtime/exception_handlers.h"

#include "app/runtime/fault_filter.h"
#include "app/runtime/take_fault.h"
#include "extended/extended.h"
#include "platform/exception_dispatch.h"

namespace app {

void install_exception_handlers() {
  platform::SetUnhandledExceptionFilter(syswin32_i386_exception_handler);
#if CERCHIO_EXTENDED_IS_SOFT
  extended::SetSoftTrapHandler(RaiseSoftFloatingPointTrap);
#endif
}

void remove_exception_handlers() {
  platform::SetUnhandledExceptionFilter(nullptr);
#if CERCHIO_EXTENDED_IS_SOFT
  extended::SetSoftTrapHandler(nullptr);
#endif
}

}  // namespace app

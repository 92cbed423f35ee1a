/*
 * Asks the dynamic loader on each call which file holds an address, leaving link_base as the
 * caller set it.
 */
#include "platform/module.h"

#include <dlfcn.h>

namespace platform {

bool FindLoadedModule(const void* address, LoadedModule& module) {
  Dl_info info{};
  if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fbase == nullptr) return false;
  module.base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
  module.path = info.dli_fname;
  return true;
}

}  // namespace platform

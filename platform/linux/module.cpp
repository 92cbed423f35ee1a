#include "platform/module.h"

#include <dlfcn.h>
#include <link.h>

namespace platform {

bool FindLoadedModule(const void* address, LoadedModule& module) {
  Dl_info info{};
  link_map* map = nullptr;
  if (address == nullptr || dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 ||
      info.dli_fbase == nullptr) {
    return false;
  }
  module.base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
  // The loader knows the program itself only by the name it was started with, which may be
  // relative to a directory the program has since left, or empty.
  const bool is_program = map != nullptr && map->l_name != nullptr && map->l_name[0] == '\0';
  module.path = is_program ? "/proc/self/exe" : info.dli_fname;
  return true;
}

}  // namespace platform

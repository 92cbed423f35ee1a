// The loaded file that holds a code address: the region's allocation base is the module's
// handle, and the loader names the file of that module.
#include "platform/module.h"

#include "platform/windows/win32.h"

namespace platform {

namespace {

char module_path[MAX_PATH + 1];

}  // namespace

bool FindLoadedModule(const void* address, LoadedModule& module) {
  MEMORY_BASIC_INFORMATION region{};
  if (address == nullptr || VirtualQuery(address, &region, sizeof region) == 0 || region.AllocationBase == nullptr ||
      region.Type != MEM_IMAGE) {
    return false;
  }
  const DWORD length = GetModuleFileNameA(static_cast<HMODULE>(region.AllocationBase), module_path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  module_path[length] = '\0';
  module.base = reinterpret_cast<std::uintptr_t>(region.AllocationBase);
  module.path = module_path;
  // Loaded without relocations, the image sits where its headers say it was linked to be.
  const auto* dos = static_cast<const IMAGE_DOS_HEADER*>(region.AllocationBase);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(static_cast<const char*>(region.AllocationBase) + dos->e_lfanew);
  module.link_base = static_cast<std::uintptr_t>(nt->OptionalHeader.ImageBase);
  return true;
}

}  // namespace platform

// The loaded image that holds a code address: the region's allocation base is the image's handle
// (asked of the memory manager, which takes no loader lock), and its headers give where it was
// linked to be. Only the program's own file is named, from what was recorded before main: the
// loader's name of a module sits behind its lock.
#include "platform/module.h"

#include "platform/windows/win32.h"

namespace platform {

namespace {

char program_path[MAX_PATH + 1];
std::uintptr_t program_base = 0;

[[gnu::constructor]] void RecordProgram() {
  HMODULE program = GetModuleHandleA(nullptr);
  const DWORD length = GetModuleFileNameA(program, program_path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  program_path[length] = '\0';
  program_base = reinterpret_cast<std::uintptr_t>(program);
}

}  // namespace

bool FindLoadedModule(const void* address, LoadedModule& module) {
  MEMORY_BASIC_INFORMATION region{};
  if (address == nullptr || VirtualQuery(address, &region, sizeof region) == 0 || region.AllocationBase == nullptr ||
      region.Type != MEM_IMAGE) {
    return false;
  }
  module.base = reinterpret_cast<std::uintptr_t>(region.AllocationBase);
  module.path = module.base == program_base ? program_path : nullptr;
  // Loaded without relocations, the image sits where its headers say it was linked to be.
  const auto* dos = static_cast<const IMAGE_DOS_HEADER*>(region.AllocationBase);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(static_cast<const char*>(region.AllocationBase) + dos->e_lfanew);
  module.link_base = static_cast<std::uintptr_t>(nt->OptionalHeader.ImageBase);
  return true;
}

}  // namespace platform

// Which loaded file holds a code address: the stand-in for asking the memory manager about a
// region and the loader for that region's file name.
#pragma once

#include <cstdint>

namespace platform {

struct LoadedModule {
  std::uintptr_t base;  // where the file's first byte is mapped
  const char* path;     // the file's name as the loader knows it; owned by the loader
};

// False when no loaded file holds `address`.
bool FindLoadedModule(const void* address, LoadedModule& module);

}  // namespace platform

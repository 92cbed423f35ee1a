// Which loaded file holds a code address: the stand-in for asking the memory manager about a
// region and the loader for that region's file name.
#pragma once

#include <cstdint>

namespace platform {

struct LoadedModule {
  std::uintptr_t base;  // where the file's first byte is mapped
  const char* path;     // the file's name as the loader knows it; owned by the loader
  // The address the file was linked to be loaded at, where the system always loads it there
  // (a Windows image with a fixed base); 0 for a file the system places anywhere. A report
  // address is the code address taken relative to `base`, plus this.
  std::uintptr_t link_base = 0;
};

// False when no loaded file holds `address`.
bool FindLoadedModule(const void* address, LoadedModule& module);

}  // namespace platform

// Which loaded file holds a code address, from what the start-up recorded: the report asks this
// for every address it prints, after a fault, when asking the loader (whose records sit behind
// its lock) could wait for ever on a lock the faulting thread holds.
#pragma once

#include <cstdint>

namespace platform {

struct LoadedModule {
  std::uintptr_t base;  // where the file's first byte is mapped
  const char* path;     // the file's name, recorded at the start; null where it is not known
  // The address the file was linked to be loaded at, where the system always loads it there
  // (a Windows image with a fixed base); 0 for a file the system places anywhere. A report
  // address is the code address taken relative to `base`, plus this.
  std::uintptr_t link_base = 0;
};

// False when no file loaded at the start holds `address`. Takes no lock and allocates nothing:
// it reads the record the start-up made (before main, whatever the entry) and, on Windows, the
// headers of the image itself. Safe for the stop after a fault.
bool FindLoadedModule(const void* address, LoadedModule& module);

}  // namespace platform

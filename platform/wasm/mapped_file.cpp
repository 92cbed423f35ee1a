// Source positions from the module's own DWARF sections, read with the DWARF reader as on every
// other system, over the copy of the module the start-up made: nothing to open or map at a fault.
#include "platform/mapped_file.h"
#include "platform/wasm/module_image.h"

namespace platform {

bool MapFile(const char*, dwarf::Bytes& bytes) {
  bytes = ModuleImage();
  return !bytes.empty();
}

// The module's copy lives as long as the process: nothing to give back.
void UnmapFile() {}

}  // namespace platform

// The module's own file, recorded once before main: its bytes, copied from the embedder (which
// loaded them to run the module) into memory of their own, and where its code section lies. The
// embedder names a code position by its offset in the file; the report's addresses are offsets
// from the code section's start, the addresses the module's DWARF tables hold, so the module's
// "base" is that start.
#include "platform/module.h"

#include <cstdlib>

#include "dwarf/sections.h"
#include "platform/wasm/embedder.h"
#include "platform/wasm/module_image.h"

namespace platform {
namespace {

dwarf::Bytes image;
std::uint64_t code_start = 0;
std::uint64_t code_size = 0;

[[gnu::constructor]] void RecordModule() {
  const std::uint32_t size = cerchio_host_module_size();
  auto* bytes = size == 0 ? nullptr : static_cast<std::uint8_t*>(std::malloc(size));
  if (bytes == nullptr) return;
  cerchio_host_module_copy(bytes);
  image = dwarf::Bytes{bytes, size};
  if (!dwarf::FindWasmCode(image, code_start, code_size)) code_size = 0;
}

}  // namespace

dwarf::Bytes ModuleImage() { return image; }

bool ExportedCodeBounds(std::string_view name, std::uintptr_t& start, std::uintptr_t& end) {
  std::uint64_t first = 0, last = 0;
  if (!dwarf::FindWasmExportedBody(image, name, first, last)) return false;
  start = static_cast<std::uintptr_t>(first);
  end = static_cast<std::uintptr_t>(last);
  return true;
}

bool FindLoadedModule(const void* address, LoadedModule& module) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  if (code_size == 0 || at < code_start || at - code_start > code_size) return false;
  module.base = static_cast<std::uintptr_t>(code_start);
  module.path = "cerchio.wasm";
  module.link_base = 0;
  return true;
}

}  // namespace platform

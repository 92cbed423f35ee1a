// GetLineInfo on every system: find the file that holds the address, read its table, and stop
// asking once a file turned out to have no usable table.
#include "platform/line_table.h"

#include "platform/line_table_file.h"
#include "platform/mapped_file.h"
#include "platform/module.h"

namespace platform {
namespace {

// A report must not keep paying for a table that is not there.
bool table_unusable = false;

}  // namespace

bool GetLineInfo(const void* address, LineInfo& info) {
  info = LineInfo{};
  if (table_unusable) return false;
  LoadedModule module{};
  if (!FindLoadedModule(address, module) || module.path == nullptr) return false;
  if (!ReadLineInfo(module.path, module.base, address, info)) {
    table_unusable = true;
    return false;
  }
  return true;
}

void CloseLineTable() { UnmapFile(); }

}  // namespace platform

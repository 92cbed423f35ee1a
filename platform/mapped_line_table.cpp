// The lookup in a file mapped by the system's MapFile, with the DWARF reader.
#include "platform/dwarf/file_tables.h"
#include "platform/line_table.h"
#include "platform/line_table_file.h"
#include "platform/mapped_file.h"

namespace platform {

bool ReadLineInfo(const char* path, std::uintptr_t base, const void* address, LineInfo& info) {
  info = LineInfo{};
  CloseLineTable();
  if (path == nullptr || *path == '\0') return false;
  dwarf::Bytes file;
  const bool usable = MapFile(path, file) && dwarf::ReadFileTables(file, base, address, info);
  CloseLineTable();
  if (!usable) info = LineInfo{};
  return usable;
}

}  // namespace platform

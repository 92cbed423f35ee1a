// The lookup in a file mapped by the system's MapFile: the DWARF reader's answer over the mapped
// bytes, turned into the line-table interface's answer in the running program's addresses.
#include "platform/line_table_file.h"

#include "dwarf/lookup.h"
#include "dwarf/sections.h"
#include "platform/mapped_file.h"

namespace platform {
namespace {

// A row's start back in the running program's addresses.
void Fill(SourceRow& out, const dwarf::TableRow& row, std::uintptr_t base, std::uint64_t link_base) {
  if (!row.found) return;
  out.start = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(row.start - link_base) + base);
  out.source = row.source;
  out.line = row.line;
}

// `file` is the whole file whose first byte the system mapped at `base`; `address` is an address
// of the running program inside it. False when the file has no usable tables.
bool ReadFileTables(dwarf::Bytes file, std::uintptr_t base, const void* address, LineInfo& info) {
  dwarf::DebugSections sections;
  dwarf::TablePosition position;
  if (!dwarf::FindDebugSections(file, sections)) return false;
  const std::uint64_t pc = reinterpret_cast<std::uintptr_t>(address) - base + sections.link_base;
  if (!dwarf::ReadTablePosition(sections, pc, position)) return false;
  info.routine.assign(position.routine);
  Fill(info.row, position.row, base, sections.link_base);
  Fill(info.previous, position.previous, base, sections.link_base);
  return true;
}

}  // namespace

bool ReadLineInfo(const char* path, std::uintptr_t base, const void* address, LineInfo& info) {
  info = LineInfo{};
  UnmapFile();
  if (path == nullptr || *path == '\0') return false;
  dwarf::Bytes file;
  const bool usable = MapFile(path, file) && ReadFileTables(file, base, address, info);
  UnmapFile();
  if (!usable) info = LineInfo{};
  return usable;
}

}  // namespace platform

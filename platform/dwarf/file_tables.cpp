/*
 * Answers a line-table lookup by turning a running address into a link-time one, querying the
 * mapped file's DWARF tables, and turning the resulting row starts back.
 */
#include "platform/dwarf/file_tables.h"

#include "platform/dwarf/lookup.h"
#include "platform/dwarf/sections.h"

namespace platform::dwarf {
namespace {

// A row's start back in the running program's addresses.
void Fill(SourceRow& out, const TableRow& row, std::uintptr_t base, std::uint64_t link_base) {
  // Leaves `out` as the caller's reset made it, with a null start meaning no row.
  if (!row.found) return;
  out.start = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(row.start - link_base) + base);
  out.source.assign(row.source());
  out.line = row.line;
}

}  // namespace

bool ReadFileTables(Bytes file, std::uintptr_t base, const void* address, LineInfo& info) {
  info = LineInfo{};
  DebugSections sections;
  TablePosition position;
  if (!FindDebugSections(file, sections)) return false;
  // With base 0x5000 and link_base 0x400000, address 0x5010 becomes 0x400010; Fill applies the
  // inverse.
  const std::uint64_t pc = reinterpret_cast<std::uintptr_t>(address) - base + sections.link_base;
  if (!ReadTablePosition(sections, pc, position)) return false;
  info.routine.assign(position.routine);
  Fill(info.row, position.row, base, sections.link_base);
  Fill(info.previous, position.previous, base, sections.link_base);
  return true;
}

}  // namespace platform::dwarf

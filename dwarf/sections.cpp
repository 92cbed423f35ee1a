/*
 * Recognises a container by its first bytes, passes the file to the matching reader, and files
 * sections by name into the fields of DebugSections.
 */
#include "dwarf/sections.h"

namespace dwarf {

void KeepSection(std::string_view name, Bytes contents, DebugSections& sections) {
  struct Slot {
    std::string_view name;
    Bytes DebugSections::*member;
  };
  static constexpr Slot kSlots[] = {
      {".debug_info", &DebugSections::info},         {".debug_abbrev", &DebugSections::abbrev},
      {".debug_line", &DebugSections::line},         {".debug_line_str", &DebugSections::line_str},
      {".debug_str", &DebugSections::str},           {".debug_str_offsets", &DebugSections::str_offsets},
      {".debug_addr", &DebugSections::addr},         {".debug_ranges", &DebugSections::ranges},
      {".debug_rnglists", &DebugSections::rnglists},
  };
  for (const Slot& slot : kSlots) {
    // Names must match exactly, and a later section of the same name replaces the earlier one.
    if (slot.name == name) sections.*slot.member = contents;
  }
}

bool FindDebugSections(Bytes file, DebugSections& sections) {
  // Clearing first keeps sections and link_base of a previous file from surviving into this one.
  // Each test below checks the size before it touches the bytes.
  sections = DebugSections{};
  if (file.size >= 4 && file.data[0] == 0x7F && file.data[1] == 'E' && file.data[2] == 'L' && file.data[3] == 'F') {
    return FindElfSections(file, sections);
  }
  if (file.size >= 2 && file.data[0] == 'M' && file.data[1] == 'Z') return FindPeSections(file, sections);
  if (IsWasmModule(file)) return FindWasmSections(file, sections);
  return false;
}

}  // namespace dwarf

// The debug sections of an executable file held in memory, found through the file's own
// section table. Two containers are understood: the PE/COFF image of Windows programs and the
// ELF file of Linux programs.
#pragma once

#include <cstdint>

#include "dwarf/bytes.h"

namespace dwarf {

struct DebugSections {
  Bytes info;         // .debug_info
  Bytes abbrev;       // .debug_abbrev
  Bytes line;         // .debug_line
  Bytes line_str;     // .debug_line_str
  Bytes str;          // .debug_str
  Bytes str_offsets;  // .debug_str_offsets
  Bytes addr;         // .debug_addr
  Bytes ranges;       // .debug_ranges (up to version 4)
  Bytes rnglists;     // .debug_rnglists (version 5)
  // The link-time address of the file's first loaded byte: an address found at run time,
  // taken relative to where the file was loaded, plus this is the address the tables use.
  std::uint64_t link_base = 0;
};

// False when the bytes are not a file of either kind or its headers do not hold together.
// Sections the file lacks stay empty; whether that leaves a usable table is for the reader
// of the table to find.
bool FindDebugSections(Bytes file, DebugSections& sections);

bool FindPeSections(Bytes file, DebugSections& sections);
bool FindElfSections(Bytes file, DebugSections& sections);

// Keeps the contents of a section under the name it bears in the file; other names are passed
// over. Shared by both containers.
void KeepSection(std::string_view name, Bytes contents, DebugSections& sections);

}  // namespace dwarf

// The debug sections of an executable file held in memory, found through the file's own
// section table. Three containers are understood: the PE/COFF image of Windows programs, the
// ELF file of Linux programs and the WebAssembly module.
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

// False when the bytes are not a file of any of these kinds or its headers do not hold together.
// Sections the file lacks stay empty; whether that leaves a usable table is for the reader
// of the table to find.
bool FindDebugSections(Bytes file, DebugSections& sections);

bool FindPeSections(Bytes file, DebugSections& sections);
bool FindElfSections(Bytes file, DebugSections& sections);
bool FindWasmSections(Bytes file, DebugSections& sections);

bool IsWasmModule(Bytes file);
// Where a WebAssembly module's code section's contents lie in the file: the origin of the
// addresses its tables hold (their link_base is 0 from there). False when there is none.
bool FindWasmCode(Bytes file, std::uint64_t& start, std::uint64_t& size);
// Where the body of the function the module exports as `name` lies in the file, from its first
// byte to one past its last. False when there is no such export or the sections are broken.
bool FindWasmExportedBody(Bytes file, std::string_view name, std::uint64_t& start, std::uint64_t& end);

// Keeps the contents of a section under the name it bears in the file; other names are passed
// over. Shared by every container.
void KeepSection(std::string_view name, Bytes contents, DebugSections& sections);

}  // namespace dwarf

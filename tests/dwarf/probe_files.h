// Executables and the tools that read the same tables, for checking the reader against them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dwarf/ranges.h"
#include "dwarf/sections.h"

namespace dwarf_test {

// The whole file; empty when it cannot be read.
std::vector<std::uint8_t> LoadFile(const std::string& path);

inline dwarf::Bytes AsBytes(const std::vector<std::uint8_t>& file) { return {file.data(), file.size()}; }

// Runs a shell command and gives what it wrote to standard output; `ok` false when it failed.
std::string RunCommand(const std::string& command, bool& ok);

// The stretches of code of the unit whose name ends in `unit`, through the reader's own
// walk of the unit headers; after link-time optimisation, those of the routines that other units
// hold for it.
std::vector<dwarf::Stretch> UnitStretches(const dwarf::DebugSections& sections,
                                                     std::string_view unit);

// Code whose line rows lie in the file that the line table's sequence starts in (the table's
// file 1), before the program names any file, in a table that numbers the unit's own source 0;
// only where that file is not the unit's own. `file` is its name.
struct StartFileStretch {
  dwarf::Stretch stretch;
  std::string file;
};
std::vector<StartFileStretch> StartFileStretches(const dwarf::DebugSections& sections, std::string_view unit);

// The address of a symbol whose demangled name starts with `name` followed by '(', from the
// symbol lister `nm`; 0 when there is none.
std::uint64_t SymbolAddress(const std::string& nm, const std::string& file, const std::string& name);

// The extents of the routines the symbol table gives a size (ELF files do, PE images do not),
// leaving out those the compiler made itself; empty when it gives none, or when there is no symbol
// lister `nm` for the file (a WebAssembly module).
std::vector<dwarf::Stretch> SizedRoutines(const std::string& nm, const std::string& file);

}  // namespace dwarf_test

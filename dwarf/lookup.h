// What the DWARF tables of a file record about a code address: the routine that holds it and the
// line-table rows in force at it and just below. Which code a report describes, and how a
// position is shown, is for the caller to decide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dwarf/sections.h"
#include "fixed_text/short_string.h"

namespace dwarf {

// One row of the line table: where a source line's code begins, and which line of which file
// it is. File and line are left out for code inlined from another file (a header): that line is
// not one of the own lines of the unit the routine was compiled in.
struct TableRow {
  bool found = false;
  std::uint64_t start = 0;  // a link-time address, as the tables hold them
  std::uint32_t line = 0;
  // The source file with its directory in front, cut to the fixed text's length; empty when the
  // row's file is not the unit's.
  fixed_text::ShortString source;
};

struct TablePosition {
  std::string_view routine;  // the innermost routine whose code holds the address, as named; empty: none
  TableRow row;              // the row in force at the address: the last one starting at or below it
  TableRow previous;         // the row in force just below where `row` starts (just below the
                             // address where, inside the routine, no row is in force there)
};

// What the tables record at `address` (a link-time address), in the unit whose code holds it.
// Both rows come from the stretch of the routine's code that holds the address (a routine may be
// split into a hot and a cold stretch), so a routine never takes a line from code not its own.
// False when the tables cannot be read; true with an empty position when they describe nothing
// there.
bool ReadTablePosition(const DebugSections& sections, std::uint64_t address, TablePosition& position);

}  // namespace dwarf

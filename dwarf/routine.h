// The routine of a unit whose code holds an address: the innermost DW_TAG_subprogram that
// covers it, looking through namespaces, classes and lexical blocks. Code inlined into a
// routine stays that routine's: inlined copies are not routines of their own here.
#pragma once

#include <cstdint>
#include <string_view>

#include "dwarf/ranges.h"
#include "dwarf/units.h"

namespace dwarf {

struct Routine {
  bool found = false;
  Entry entry;
  Stretch stretch;  // the part of the routine's code that holds the address (hot or cold)
};

// False when the unit's entries cannot be read.
bool FindRoutine(const DebugSections& sections, const Unit& unit, std::uint64_t address, Routine& routine);

// The routine's name, from the entry itself or, for an out-of-line copy or a definition made
// apart from its declaration, from the entry it refers to. Empty when none is recorded.
std::string_view RoutineName(const DebugSections& sections, const Unit& unit, const Entry& entry);

}  // namespace dwarf

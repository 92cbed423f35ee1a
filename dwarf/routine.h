// The routine of a unit whose code holds an address: the innermost DW_TAG_subprogram that
// covers it, looking through namespaces, classes and lexical blocks. Code inlined into a
// routine stays that routine's: inlined copies are not routines of their own here, and the
// code of an inlined copy counts as the routine's statement that calls it.
#pragma once

#include <cstdint>
#include <string_view>

#include "dwarf/ranges.h"
#include "dwarf/units.h"

namespace dwarf {

// The outermost inlined copy in the routine whose code holds the address.
struct InlinedCall {
  bool found = false;
  Stretch stretch;         // its stretch that holds the address
  std::uint64_t file = 0;  // where the routine calls it, as the unit's line table numbers files
  std::uint32_t line = 0;
};

struct Routine {
  bool found = false;
  Entry entry;
  Stretch stretch;  // the part of the routine's code that holds the address (hot or cold)
  InlinedCall call;
  // The highest end at or below the address of the stretches of the routine's outermost inlined
  // copies, 0 when none ends there: the rows in force behind such an end start anew from it.
  std::uint64_t inlined_end_below = 0;
};

// False when the unit's entries cannot be read.
bool FindRoutine(const DebugSections& sections, const Unit& unit, std::uint64_t address, Routine& routine);

// Where a routine comes from: its name, and the name of the unit it was compiled in, whose file is
// the one its own lines belong to.
struct RoutineOrigin {
  std::string_view name;  // empty when none is recorded
  std::string_view unit;  // empty when the unit has no name
};

// The name comes from the entry itself or, for an out-of-line copy or a definition made apart
// from its declaration, from the entry it refers to. The unit is the last compile unit those
// references reach: a link-time optimiser such as GCC's emits every routine's code in a unit of
// its own making ("<artificial>", holding rows of every file), whose entries refer back to the
// units compiled from the sources; without one, the references stay in the unit that holds the
// code.
RoutineOrigin FindRoutineOrigin(const DebugSections& sections, const Unit& unit, const Entry& entry);

}  // namespace dwarf

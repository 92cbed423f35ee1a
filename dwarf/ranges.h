// The code an entry covers: one stretch from DW_AT_low_pc and DW_AT_high_pc, or a list of
// stretches through DW_AT_ranges (.debug_rnglists from version 5 on, .debug_ranges before).
#pragma once

#include <cstdint>

#include "dwarf/units.h"

namespace dwarf {

struct Stretch {
  std::uint64_t low = 0;   // first address
  std::uint64_t high = 0;  // one past the last
};

// Called for each stretch in the order the file gives them; returning false stops the walk.
using StretchVisitor = bool (*)(void* context, const Stretch& stretch);

// Walks the entry's stretches. False when they cannot be read; an entry with no code has none.
bool ForEachStretch(const DebugSections& sections, const Unit& unit, const Entry& entry, StretchVisitor visit,
                    void* context);

// Where the entry's stretches lie around `address`: the one that holds it, if one does, and the
// highest end among those that end at or below it, 0 when none does. False when the stretches
// cannot be read.
struct StretchesAround {
  bool holds = false;
  Stretch holding;
  std::uint64_t end_below = 0;
};
bool FindStretchesAround(const DebugSections& sections, const Unit& unit, const Entry& entry, std::uint64_t address,
                         StretchesAround& around);

// The entry's stretch that holds `address`. False in `found` when none does; false as a result
// when the stretches cannot be read.
bool StretchHolding(const DebugSections& sections, const Unit& unit, const Entry& entry, std::uint64_t address,
                    bool& found, Stretch& stretch);

}  // namespace dwarf

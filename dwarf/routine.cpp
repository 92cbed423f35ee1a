#include "dwarf/routine.h"

#include "dwarf/constants.h"

namespace dwarf {

namespace {

// Nesting deeper than this is not produced by any compiler for a routine in a scope.
constexpr int kMaxDepth = 256;

bool HoldsScopes(std::uint64_t tag) {
  return tag == DW_TAG_namespace || tag == DW_TAG_class_type || tag == DW_TAG_structure_type ||
         tag == DW_TAG_union_type || tag == DW_TAG_subprogram || tag == DW_TAG_lexical_block;
}

// How many references a name is followed through before the search gives up.
constexpr int kReferenceChain = 16;

// Takes in one inlined copy met in the routine's scopes.
bool ConsiderInlined(const DebugSections& sections, const Unit& unit, const Entry& entry, std::uint64_t address,
                     Routine& routine) {
  StretchesAround around;
  if (!FindStretchesAround(sections, unit, entry, address, around)) return false;
  if (around.end_below > routine.inlined_end_below) routine.inlined_end_below = around.end_below;
  if (around.holds && !routine.call.found) {
    routine.call.found = true;
    routine.call.stretch = around.holding;
    routine.call.file = entry.call_file.value;
    routine.call.line = static_cast<std::uint32_t>(entry.call_line.value);
  }
  return true;
}

}  // namespace

bool FindRoutine(const DebugSections& sections, const Unit& unit, std::uint64_t address, Routine& routine) {
  routine = Routine{};
  EntryReader reader(sections, unit);
  Entry entry;
  if (!reader.Next(entry) || entry.tag == 0) return false;
  if (!entry.has_children) return true;
  // searched[d]: whether the entries at depth d lie in scopes the search has entered.
  bool searched[kMaxDepth + 1] = {};
  int depth = 1;
  searched[depth] = true;
  // Entries deeper than this lie in the routine found last; 0 before one is found, -1 once the
  // search has left its entries.
  int routine_depth = 0;
  while (depth > 0) {
    if (!reader.Next(entry)) return false;
    if (entry.tag == 0) {
      --depth;
      continue;
    }
    if (routine_depth != 0 && depth <= routine_depth) routine_depth = -1;  // past the routine's entries
    const bool in_routine = routine_depth > 0 && depth > routine_depth;
    bool enter = false;
    if (searched[depth]) {
      enter = HoldsScopes(entry.tag);
      if (entry.tag == DW_TAG_subprogram || entry.tag == DW_TAG_lexical_block) {
        bool holds = false;
        Stretch stretch;
        if (!StretchHolding(sections, unit, entry, address, holds, stretch)) return false;
        // Inside the routine every block is entered, for the inlined copies that end below the
        // address; outside it every scope is, since a class defined in a routine (a lambda's
        // closure) holds routines whose code lies apart from the routine's own.
        enter = holds || !in_routine || entry.tag == DW_TAG_lexical_block;
        if (holds && entry.tag == DW_TAG_subprogram) {
          routine = Routine{};
          routine.found = true;
          routine.entry = entry;
          routine.stretch = stretch;
          routine_depth = depth;
        }
      } else if (entry.tag == DW_TAG_inlined_subroutine && in_routine) {
        if (!ConsiderInlined(sections, unit, entry, address, routine)) return false;
      }
    }
    if (entry.has_children) {
      if (depth == kMaxDepth) return false;
      searched[++depth] = enter;
    }
  }
  return true;
}

RoutineOrigin FindRoutineOrigin(const DebugSections& sections, const Unit& unit, const Entry& entry) {
  RoutineOrigin origin;
  Unit holder = unit;
  Entry holder_root;
  if (!ReadRootEntry(sections, holder, holder_root)) return origin;
  Unit home = holder;
  Entry home_root = holder_root;
  Entry current = entry;
  bool named = false;
  // The whole chain is followed, past the name: the unit compiled from the source may lie behind it.
  for (int step = 0; step <= kReferenceChain; ++step) {
    if (!named && current.name.form != 0) {
      named = true;
      if (!ResolveString(current.name, sections, holder.encoding, holder.bases, origin.name)) origin.name = {};
    }
    const FormValue& link = current.abstract_origin.form != 0 ? current.abstract_origin : current.declaration;
    std::uint64_t target = 0;
    if (link.form == 0 || !ResolveReference(link, holder.offset, target)) break;
    if (target < holder.first_entry || target >= holder.end) {
      if (!UnitHolding(sections, target, holder, holder_root)) break;
      // A partial unit (of a tool that gathers entries common to several units) is no source's unit.
      if (holder_root.tag == DW_TAG_compile_unit) {
        home = holder;
        home_root = holder_root;
      }
    }
    EntryReader reader(sections, holder);
    if (!reader.ReadAt(target, current) || current.tag == 0) break;
  }
  if (home_root.name.form != 0 && !ResolveString(home_root.name, sections, home.encoding, home.bases, origin.unit)) {
    origin.unit = {};
  }
  return origin;
}

}  // namespace dwarf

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
  while (depth > 0) {
    if (!reader.Next(entry)) return false;
    if (entry.tag == 0) {
      --depth;
      continue;
    }
    bool enter = false;
    if (searched[depth]) {
      enter = HoldsScopes(entry.tag);
      if (entry.tag == DW_TAG_subprogram || entry.tag == DW_TAG_lexical_block) {
        bool holds = false;
        Stretch stretch;
        if (!StretchHolding(sections, unit, entry, address, holds, stretch)) return false;
        enter = holds;
        if (holds && entry.tag == DW_TAG_subprogram) {
          routine.found = true;
          routine.entry = entry;
          routine.stretch = stretch;
        }
      }
    }
    if (entry.has_children) {
      if (depth == kMaxDepth) return false;
      searched[++depth] = enter;
    }
  }
  return true;
}

std::string_view RoutineName(const DebugSections& sections, const Unit& unit, const Entry& entry) {
  Unit holder = unit;
  Entry current = entry;
  for (int step = 0; step <= kReferenceChain; ++step) {
    if (current.name.form != 0) {
      std::string_view name;
      return ResolveString(current.name, sections, holder.encoding, holder.bases, name) ? name : std::string_view{};
    }
    const FormValue& link = current.abstract_origin.form != 0 ? current.abstract_origin : current.declaration;
    std::uint64_t target = 0;
    if (link.form == 0 || !ResolveReference(link, holder.offset, target)) return {};
    if (target < holder.first_entry || target >= holder.end) {
      if (!UnitHolding(sections, target, holder)) return {};
    }
    EntryReader reader(sections, holder);
    if (!reader.ReadAt(target, current) || current.tag == 0) return {};
  }
  return {};
}

}  // namespace dwarf

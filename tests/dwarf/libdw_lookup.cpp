// The row in force is libdw's own answer (dwarf_getsrc_die); the unit, the routine and the copies
// inlined into it are found by hand over libdw's entries and its own test of whether an entry's
// code holds an address. The
// unit is searched through every unit's ranges, so that the oracle does not depend on
// .debug_aranges, which Clang leaves out unless asked.
#include "tests/dwarf/libdw_lookup.h"

#include <dwarf.h>
#include <elfutils/libdw.h>
#include <fcntl.h>
#include <unistd.h>

#include "dwarf/base_name.h"

namespace dwarf_test {

namespace {

enum class Search { kFound, kAbsent, kBroken };

Search FindUnit(Dwarf* dwarf, Dwarf_Addr pc, Dwarf_Die& cu) {
  Dwarf_Off offset = 0;
  Dwarf_Off next = 0;
  std::size_t header_size = 0;
  for (;;) {
    const int status = dwarf_nextcu(dwarf, offset, &next, &header_size, nullptr, nullptr, nullptr);
    if (status == 1) return Search::kAbsent;
    if (status != 0 || dwarf_offdie(dwarf, offset + header_size, &cu) == nullptr) return Search::kBroken;
    if (dwarf_haspc(&cu, pc) > 0) return Search::kFound;
    offset = next;
  }
}

bool HoldsScopes(int tag) {
  return tag == DW_TAG_namespace || tag == DW_TAG_class_type || tag == DW_TAG_structure_type ||
         tag == DW_TAG_union_type || tag == DW_TAG_subprogram || tag == DW_TAG_lexical_block;
}

// The routine that holds `pc`, and what is inlined into it there.
struct RoutineAt {
  bool found = false;
  Dwarf_Die die;
  bool in_call = false;  // an inlined copy holds pc: its code is the routine's statement that calls it
  Dwarf_Addr call_low = 0;
  Dwarf_Word call_file = 0;
  Dwarf_Word call_line = 0;
  Dwarf_Addr inlined_end_below = 0;  // the highest end at or below pc of the routine's inlined copies
};

// Takes in an inlined copy met in the routine's scopes.
bool ConsiderInlined(Dwarf_Die& copy, Dwarf_Addr pc, RoutineAt& routine) {
  Dwarf_Addr base = 0;
  Dwarf_Addr low = 0;
  Dwarf_Addr high = 0;
  ptrdiff_t offset = 0;
  while ((offset = dwarf_ranges(&copy, offset, &base, &low, &high)) > 0) {
    if (low <= pc && pc < high) {
      if (routine.in_call) continue;
      routine.in_call = true;
      routine.call_low = low;
      Dwarf_Attribute attribute;
      if (dwarf_formudata(dwarf_attr(&copy, DW_AT_call_file, &attribute), &routine.call_file) != 0 ||
          dwarf_formudata(dwarf_attr(&copy, DW_AT_call_line, &attribute), &routine.call_line) != 0) {
        return false;
      }
    } else if (high <= pc && high > routine.inlined_end_below) {
      routine.inlined_end_below = high;
    }
  }
  return offset == 0;
}

// The innermost routine below `parent` whose code holds `pc`; code inlined into it does not count
// as a routine of its own. Walked by hand over libdw's entries: libdw's own scope search
// (dwarf_getscopes) finds no routine at most addresses of a Clang-built file.
bool InnermostRoutine(Dwarf_Die& parent, Dwarf_Addr pc, bool in_routine, RoutineAt& routine) {
  Dwarf_Die child;
  const int first = dwarf_child(&parent, &child);
  if (first != 0) return first > 0;
  for (;;) {
    const int tag = dwarf_tag(&child);
    bool enter = HoldsScopes(tag);
    bool child_in_routine = in_routine;
    if (tag == DW_TAG_subprogram || tag == DW_TAG_lexical_block) {
      const int holds = dwarf_haspc(&child, pc);
      if (holds < 0) return false;
      // Outside the routine a scope that does not hold pc may still hold a class defined in it
      // (a lambda's closure), whose routines' code lies apart from that scope's own.
      enter = holds > 0 || !in_routine || tag == DW_TAG_lexical_block;
      if (holds > 0 && tag == DW_TAG_subprogram) {
        routine = RoutineAt{};
        routine.die = child;
        routine.found = true;
        child_in_routine = true;
      }
    } else if (tag == DW_TAG_inlined_subroutine && in_routine && !ConsiderInlined(child, pc, routine)) {
      return false;
    }
    if (enter && !InnermostRoutine(child, pc, child_in_routine, routine)) return false;
    const int next = dwarf_siblingof(&child, &child);
    if (next != 0) return next > 0;
  }
}

// The name of the unit the routine was compiled in: the last compile unit that the routine's
// references to its origin and declaration reach.
std::string_view HomeUnit(Dwarf_Die routine) {
  Dwarf_Die cu;
  const char* home = dwarf_diecu(&routine, &cu, nullptr, nullptr) != nullptr ? dwarf_diename(&cu) : nullptr;
  for (int step = 0; step < 16; ++step) {
    Dwarf_Attribute attribute;
    Dwarf_Attribute* link = dwarf_attr(&routine, DW_AT_abstract_origin, &attribute);
    if (link == nullptr) link = dwarf_attr(&routine, DW_AT_specification, &attribute);
    if (link == nullptr || dwarf_formref_die(link, &routine) == nullptr) break;
    if (dwarf_diecu(&routine, &cu, nullptr, nullptr) != nullptr && dwarf_tag(&cu) == DW_TAG_compile_unit) {
      home = dwarf_diename(&cu);
    }
  }
  return home == nullptr ? std::string_view() : dwarf::BaseName(home);
}

// The routine's name and the start of its stretch that holds `pc`.
bool FindRoutine(Dwarf_Die& cu, Dwarf_Addr pc, RoutineAt& routine, std::string& name, Dwarf_Addr& floor) {
  if (!InnermostRoutine(cu, pc, false, routine)) return false;
  if (!routine.found) return true;
  Dwarf_Attribute attribute;
  const char* text = dwarf_formstring(dwarf_attr_integrate(&routine.die, DW_AT_name, &attribute));
  if (text != nullptr) name = text;
  Dwarf_Addr base = 0;
  Dwarf_Addr low = 0;
  Dwarf_Addr high = 0;
  floor = pc;
  for (ptrdiff_t offset = 0; (offset = dwarf_ranges(&routine.die, offset, &base, &low, &high)) > 0;) {
    if (low <= pc && pc < high) floor = low;
  }
  return true;
}

void FillSource(const char* path, std::uint32_t line, std::string_view unit_file, LibdwRow& row) {
  if (path == nullptr || unit_file.empty() || dwarf::BaseName(path) != unit_file) return;
  row.source = path;
  row.line = line;
}

void Fill(Dwarf_Line* line, std::string_view unit_file, LibdwRow& row) {
  Dwarf_Addr address = 0;
  if (dwarf_lineaddr(line, &address) != 0) return;
  row.found = true;
  row.start = address;
  int number = 0;
  if (dwarf_lineno(line, &number) != 0 || number <= 0) number = 0;
  FillSource(dwarf_linesrc(line, nullptr, nullptr), static_cast<std::uint32_t>(number), unit_file, row);
}

// libdw's row at `target`, if it starts at or above `floor`.
Dwarf_Line* RowAt(Dwarf_Die& cu, Dwarf_Addr floor, Dwarf_Addr target) {
  Dwarf_Line* line = dwarf_getsrc_die(&cu, target);
  Dwarf_Addr address = 0;
  if (line == nullptr || dwarf_lineaddr(line, &address) != 0 || address < floor) return nullptr;
  return line;
}

// The row in force at `pc` as the routine sees it: an inlined copy's code is the row of the
// statement that calls it, and behind a copy's end the row in force counts from that end.
bool RoutineRow(Dwarf_Die& cu, Dwarf_Addr floor, Dwarf_Addr pc, const RoutineAt& routine, std::string_view unit_file,
                LibdwRow& row) {
  if (routine.in_call) {
    Dwarf_Files* files = nullptr;
    std::size_t count = 0;
    if (dwarf_getsrcfiles(&cu, &files, &count) != 0) return false;
    row.found = true;
    row.start = routine.call_low > floor ? routine.call_low : floor;
    FillSource(dwarf_filesrc(files, routine.call_file, nullptr, nullptr), static_cast<std::uint32_t>(routine.call_line),
               unit_file, row);
    return true;
  }
  Dwarf_Line* line = RowAt(cu, floor, pc);
  if (line == nullptr) return true;
  Fill(line, unit_file, row);
  if (routine.inlined_end_below > row.start) row.start = routine.inlined_end_below;
  return true;
}

}  // namespace

LibdwFile::LibdwFile(const char* path) {
  fd_ = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd_ >= 0) dwarf_ = dwarf_begin(fd_, DWARF_C_READ);
}

LibdwFile::~LibdwFile() {
  if (dwarf_ != nullptr) dwarf_end(dwarf_);
  if (fd_ >= 0) ::close(fd_);
}

bool LibdwFile::Position(std::uint64_t address, LibdwPosition& position) {
  position = LibdwPosition{};
  if (dwarf_ == nullptr) return false;
  Dwarf_Die cu;
  const Search search = FindUnit(dwarf_, address, cu);
  if (search != Search::kFound) return search == Search::kAbsent;
  const char* unit_name = dwarf_diename(&cu);
  std::string_view unit_file = unit_name == nullptr ? std::string_view() : dwarf::BaseName(unit_name);
  Dwarf_Addr floor = 0;
  RoutineAt routine;
  if (!FindRoutine(cu, address, routine, position.routine, floor)) return false;
  if (routine.found) unit_file = HomeUnit(routine.die);
  if (!RoutineRow(cu, floor, address, routine, unit_file, position.row)) return false;
  if (!position.row.found || position.row.start <= floor) return true;
  const Dwarf_Addr below = position.row.start - 1;
  // Behind a routine's end, the address below may still lie in a copy inlined into it.
  RoutineAt routine_below;
  if (!InnermostRoutine(cu, below, false, routine_below)) return false;
  return RoutineRow(cu, floor, below, routine_below, unit_file, position.previous);
}

}  // namespace dwarf_test

// The row in force is libdw's own answer (dwarf_getsrc_die); the unit and the routine are found by
// hand over libdw's entries and its own test of whether an entry's code holds an address. The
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

// The innermost routine below `parent` whose code holds `pc`; code inlined into it does not count
// as a routine of its own. Walked by hand over libdw's entries: libdw's own scope search
// (dwarf_getscopes) finds no routine at most addresses of a Clang-built file.
bool InnermostRoutine(Dwarf_Die& parent, Dwarf_Addr pc, Dwarf_Die& routine, bool& found) {
  Dwarf_Die child;
  const int first = dwarf_child(&parent, &child);
  if (first != 0) return first > 0;
  for (;;) {
    const int tag = dwarf_tag(&child);
    bool enter = HoldsScopes(tag);
    if (tag == DW_TAG_subprogram || tag == DW_TAG_lexical_block) {
      const int holds = dwarf_haspc(&child, pc);
      if (holds < 0) return false;
      enter = holds > 0;
      if (enter && tag == DW_TAG_subprogram) {
        routine = child;
        found = true;
      }
    }
    if (enter && !InnermostRoutine(child, pc, routine, found)) return false;
    const int next = dwarf_siblingof(&child, &child);
    if (next != 0) return next > 0;
  }
}

// The routine's name and the start of its stretch that holds `pc`.
bool FindRoutine(Dwarf_Die& cu, Dwarf_Addr pc, std::string& name, Dwarf_Addr& floor) {
  Dwarf_Die routine;
  bool found = false;
  if (!InnermostRoutine(cu, pc, routine, found)) return false;
  if (!found) return true;
  Dwarf_Attribute attribute;
  const char* text = dwarf_formstring(dwarf_attr_integrate(&routine, DW_AT_name, &attribute));
  if (text != nullptr) name = text;
  Dwarf_Addr base = 0;
  Dwarf_Addr low = 0;
  Dwarf_Addr high = 0;
  floor = pc;
  for (ptrdiff_t offset = 0; (offset = dwarf_ranges(&routine, offset, &base, &low, &high)) > 0;) {
    if (low <= pc && pc < high) floor = low;
  }
  return true;
}

void Fill(Dwarf_Line* line, std::string_view unit_file, LibdwRow& row) {
  Dwarf_Addr address = 0;
  if (dwarf_lineaddr(line, &address) != 0) return;
  row.found = true;
  row.start = address;
  const char* path = dwarf_linesrc(line, nullptr, nullptr);
  if (path == nullptr || unit_file.empty() || dwarf::BaseName(path) != unit_file) return;
  row.source = path;
  int number = 0;
  if (dwarf_lineno(line, &number) == 0 && number > 0) row.line = static_cast<std::uint32_t>(number);
}

// libdw's row at `target`, if it starts at or above `floor`.
Dwarf_Line* RowAt(Dwarf_Die& cu, Dwarf_Addr floor, Dwarf_Addr target) {
  Dwarf_Line* line = dwarf_getsrc_die(&cu, target);
  Dwarf_Addr address = 0;
  if (line == nullptr || dwarf_lineaddr(line, &address) != 0 || address < floor) return nullptr;
  return line;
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
  const std::string_view unit_file = unit_name == nullptr ? std::string_view() : dwarf::BaseName(unit_name);
  Dwarf_Addr floor = 0;
  if (!FindRoutine(cu, address, position.routine, floor)) return false;
  Dwarf_Line* row = RowAt(cu, floor, address);
  if (row == nullptr) return true;
  Fill(row, unit_file, position.row);
  if (position.row.start > floor) {
    if (Dwarf_Line* previous = RowAt(cu, floor, position.row.start - 1)) Fill(previous, unit_file, position.previous);
  }
  return true;
}

}  // namespace dwarf_test

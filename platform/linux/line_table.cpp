#include "platform/line_table.h"
#include "platform/line_table_file.h"

#include <dwarf.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/linux/dw_library.h"

namespace platform {

namespace {

// The file stays open only for the length of one lookup; if a fault cuts the lookup short, the
// end of the run closes it through CloseLineTable.
int open_fd = -1;
Dwarf* open_dwarf = nullptr;

// The library while a lookup runs; the helpers below read through it.
const DwLibrary* dw = nullptr;

std::string_view BaseName(std::string_view path) {
  const auto slash = path.rfind('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  return path;
}

// The link-time address the loader placed at the file's first mapped byte; zero for a
// position-independent file, the fixed load address otherwise.
bool MappedStart(Elf* elf, Dwarf_Addr& start) {
  std::size_t count = 0;
  if (elf == nullptr || dw->elf_getphdrnum(elf, &count) != 0) return false;
  const auto page = static_cast<Dwarf_Addr>(sysconf(_SC_PAGESIZE));
  for (std::size_t i = 0; i < count; ++i) {
    GElf_Phdr header;
    if (dw->gelf_getphdr(elf, static_cast<int>(i), &header) == nullptr) return false;
    if (header.p_type == PT_LOAD) {
      start = header.p_vaddr & ~(page - 1);
      return true;
    }
  }
  return false;
}

enum class Search { kFound, kAbsent, kBroken };

// The compilation unit whose code holds `pc`. A unit whose ranges cannot be read is passed over:
// it may well not be the one, and the lookup must not fail for good because of it.
Search FindUnit(Dwarf* dwarf, Dwarf_Addr pc, Dwarf_Die& cu) {
  Dwarf_Off offset = 0;
  Dwarf_Off next = 0;
  std::size_t header_size = 0;
  for (;;) {
    const int status = dw->dwarf_nextcu(dwarf, offset, &next, &header_size, nullptr, nullptr, nullptr);
    if (status == 1) return Search::kAbsent;
    if (status != 0 || dw->dwarf_offdie(dwarf, offset + header_size, &cu) == nullptr) return Search::kBroken;
    if (dw->dwarf_haspc(&cu, pc) > 0) return Search::kFound;
    offset = next;
  }
}

bool HoldsScopes(int tag) {
  return tag == DW_TAG_namespace || tag == DW_TAG_class_type || tag == DW_TAG_structure_type ||
         tag == DW_TAG_union_type || tag == DW_TAG_subprogram || tag == DW_TAG_lexical_block;
}

// Searches the scopes below `parent` for the innermost routine whose code holds `pc`; code inlined
// into it does not count as a routine of its own. Walked by hand: libdw's own scope search gives
// up on the address forms Clang writes.
bool InnermostRoutine(Dwarf_Die& parent, Dwarf_Addr pc, Dwarf_Die& routine, bool& found) {
  Dwarf_Die child;
  const int first = dw->dwarf_child(&parent, &child);
  if (first != 0) return first > 0;
  for (;;) {
    const int tag = dw->dwarf_tag(&child);
    bool enter = HoldsScopes(tag);
    if (tag == DW_TAG_subprogram || tag == DW_TAG_lexical_block) {
      const int holds = dw->dwarf_haspc(&child, pc);
      if (holds < 0) return false;
      enter = holds > 0;
      if (enter && tag == DW_TAG_subprogram) {
        routine = child;
        found = true;
      }
    }
    if (enter && !InnermostRoutine(child, pc, routine, found)) return false;
    const int next = dw->dwarf_siblingof(&child, &child);
    if (next != 0) return next > 0;
  }
}

// The stretch of the routine's code that holds `pc`: a routine may be split into a hot and a
// cold part, and only the lines of the part that holds the address belong to it.
bool RoutineStretchStart(Dwarf_Die& routine, Dwarf_Addr pc, Dwarf_Addr& start) {
  Dwarf_Addr base = 0;
  Dwarf_Addr low = 0;
  Dwarf_Addr high = 0;
  for (ptrdiff_t offset = 0; (offset = dw->dwarf_ranges(&routine, offset, &base, &low, &high)) > 0;) {
    if (low <= pc && pc < high) {
      start = low;
      return true;
    }
  }
  return false;
}

struct Row {
  Dwarf_Line* line = nullptr;
  Dwarf_Addr address = 0;
};

// The row in force at `target`, counting only rows at or above `floor`: the last one that starts at
// or below it. None past the end of a sequence.
Row RowAt(Dwarf_Lines* lines, std::size_t count, Dwarf_Addr floor, Dwarf_Addr target) {
  Row best;
  bool best_ends = false;
  for (std::size_t i = 0; i < count; ++i) {
    Dwarf_Line* line = dw->dwarf_onesrcline(lines, i);
    Dwarf_Addr address = 0;
    bool ends = false;
    if (line == nullptr || dw->dwarf_lineaddr(line, &address) != 0 || dw->dwarf_lineendsequence(line, &ends) != 0) continue;
    if (address < floor || address > target) continue;
    // Of rows at one address the last one is in force, but a sequence's end must not hide the
    // start of the next sequence placed right behind it.
    if (best.line == nullptr || address > best.address || (address == best.address && (best_ends || !ends))) {
      best = {line, address};
      best_ends = ends;
    }
  }
  return best_ends ? Row{} : best;
}

// Where the file's table addresses lie in the running program.
struct Placement {
  Dwarf_Addr table_start;  // the table address of the file's first mapped byte
  std::uintptr_t base;     // where that byte is mapped

  Dwarf_Addr ToTable(const void* address) const {
    return reinterpret_cast<std::uintptr_t>(address) - base + table_start;
  }
  const void* ToRunning(Dwarf_Addr address) const {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(address - table_start) + base);
  }
};

// A row's position, as long as its file is the unit's own: code inlined from a header is not one
// of the unit's lines.
void Fill(SourceRow& out, const Row& row, std::string_view unit_file, const Placement& placement) {
  if (row.line == nullptr) return;
  out.start = placement.ToRunning(row.address);
  const char* path = dw->dwarf_linesrc(row.line, nullptr, nullptr);
  if (path == nullptr || unit_file.empty() || BaseName(path) != unit_file) return;
  out.source.assign(path);
  int number = 0;
  if (dw->dwarf_lineno(row.line, &number) == 0 && number > 0) out.line = static_cast<std::uint32_t>(number);
}

bool Describe(Dwarf* dwarf, const Placement& placement, const void* address, LineInfo& info) {
  const Dwarf_Addr pc = placement.ToTable(address);
  Dwarf_Die cu;
  const Search search = FindUnit(dwarf, pc, cu);
  if (search != Search::kFound) return search == Search::kAbsent;
  const char* unit_name = dw->dwarf_diename(&cu);
  const std::string_view unit_file = unit_name == nullptr ? std::string_view() : BaseName(unit_name);

  Dwarf_Die routine;
  bool has_routine = false;
  if (!InnermostRoutine(cu, pc, routine, has_routine)) return false;

  Dwarf_Addr floor = 0;
  if (has_routine) {
    Dwarf_Attribute attribute;
    const char* name = dw->dwarf_formstring(dw->dwarf_attr_integrate(&routine, DW_AT_name, &attribute));
    if (name != nullptr) info.routine.assign(name);
    if (!RoutineStretchStart(routine, pc, floor)) floor = pc;
  }

  Dwarf_Lines* lines = nullptr;
  std::size_t count = 0;
  if (dw->dwarf_getsrclines(&cu, &lines, &count) != 0) return false;
  const Row row = RowAt(lines, count, floor, pc);
  Fill(info.row, row, unit_file, placement);
  if (row.line != nullptr && row.address > floor) {
    Fill(info.previous, RowAt(lines, count, floor, row.address - 1), unit_file, placement);
  }
  return true;
}

}  // namespace

void CloseLineTable() {
  if (open_dwarf != nullptr) dw->dwarf_end(open_dwarf);
  open_dwarf = nullptr;
  if (open_fd >= 0) close(open_fd);
  open_fd = -1;
  CloseDwLibrary();
  dw = nullptr;
}

bool ReadLineInfo(const char* path, std::uintptr_t base, const void* address, LineInfo& info) {
  info = LineInfo{};
  CloseLineTable();
  if (path == nullptr || *path == '\0') return false;
  dw = OpenDwLibrary();
  if (dw == nullptr) return false;
  open_fd = open(path, O_RDONLY | O_CLOEXEC);
  if (open_fd < 0) return false;
  dw->elf_version(EV_CURRENT);
  open_dwarf = dw->dwarf_begin(open_fd, DWARF_C_READ);
  Placement placement{0, base};
  bool usable = open_dwarf != nullptr && MappedStart(dw->dwarf_getelf(open_dwarf), placement.table_start);
  if (usable) usable = Describe(open_dwarf, placement, address, info);
  CloseLineTable();
  if (!usable) info = LineInfo{};
  return usable;
}

}  // namespace platform

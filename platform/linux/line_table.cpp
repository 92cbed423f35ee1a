#include "platform/line_table.h"

#include <dwarf.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/linux/dw_library.h"
#include "platform/module.h"

namespace platform {

void TableText::assign(std::string_view text) {
  length_ = text.size() < kCapacity ? text.size() : kCapacity;
  for (std::size_t i = 0; i < length_; ++i) chars_[i] = text[i];
}

namespace {

// The file stays open only for the length of one lookup; if a fault cuts the lookup short, the
// end of the run closes it through CloseLineTable.
int open_fd = -1;
Dwarf* open_dwarf = nullptr;

// The library while a lookup runs; the helpers below read through it.
const DwLibrary* dw = nullptr;

// Set once a file turned out to have no usable table: a report must not keep paying for that.
bool table_unusable = false;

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

Search FindUnit(Dwarf* dwarf, Dwarf_Addr pc, std::string_view unit, Dwarf_Die& cu) {
  Dwarf_Off offset = 0;
  Dwarf_Off next = 0;
  std::size_t header_size = 0;
  for (;;) {
    const int status = dw->dwarf_nextcu(dwarf, offset, &next, &header_size, nullptr, nullptr, nullptr);
    if (status == 1) return Search::kAbsent;
    if (status != 0 || dw->dwarf_offdie(dwarf, offset + header_size, &cu) == nullptr) return Search::kBroken;
    const char* name = dw->dwarf_diename(&cu);
    if (name != nullptr && BaseName(name) == unit) {
      const int has = dw->dwarf_haspc(&cu, pc);
      if (has < 0) return Search::kBroken;
      if (has > 0) return Search::kFound;
    }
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

// The row in force at `target`, counting only rows at or above `floor`. A return address sits
// just behind its call, so callers look one byte back: an address at the start of a row then
// belongs to the row before it.
Dwarf_Line* RowAt(Dwarf_Lines* lines, std::size_t count, Dwarf_Addr floor, Dwarf_Addr target) {
  Dwarf_Line* best = nullptr;
  Dwarf_Addr best_address = 0;
  bool best_ends = false;
  for (std::size_t i = 0; i < count; ++i) {
    Dwarf_Line* row = dw->dwarf_onesrcline(lines, i);
    Dwarf_Addr address = 0;
    bool ends = false;
    if (row == nullptr || dw->dwarf_lineaddr(row, &address) != 0 || dw->dwarf_lineendsequence(row, &ends) != 0) continue;
    if (address < floor || address > target) continue;
    // Of rows at one address the last one is in force, but a sequence's end must not hide the
    // start of the next sequence placed right behind it.
    if (best == nullptr || address > best_address || (address == best_address && (best_ends || !ends))) {
      best = row;
      best_address = address;
      best_ends = ends;
    }
  }
  return best == nullptr || best_ends ? nullptr : best;
}

// The file recorded for a row, as long as it is the unit's own: code inlined from a header
// is not one of the unit's lines.
const char* OwnFile(Dwarf_Line* row, std::string_view unit) {
  const char* path = row == nullptr ? nullptr : dw->dwarf_linesrc(row, nullptr, nullptr);
  return path != nullptr && BaseName(path) == unit ? path : nullptr;
}

bool Describe(Dwarf* dwarf, Dwarf_Addr pc, std::string_view unit, LineInfo& info) {
  Dwarf_Die cu;
  const Search search = FindUnit(dwarf, pc, unit, cu);
  if (search != Search::kFound) return search == Search::kAbsent;

  Dwarf_Die routine;
  bool has_routine = false;
  if (!InnermostRoutine(cu, pc, routine, has_routine)) return false;

  Dwarf_Addr floor = 0;
  std::string_view name;
  if (has_routine) {
    Dwarf_Attribute attribute;
    const char* text = dw->dwarf_formstring(dw->dwarf_attr_integrate(&routine, DW_AT_name, &attribute));
    if (text != nullptr) {
      name = text;
      const auto colon = name.find(':');
      if (colon != std::string_view::npos) name.remove_suffix(name.size() - colon);
    }
    info.routine.assign(name);
    if (!RoutineStretchStart(routine, pc, floor)) floor = pc;
  }
  // The dialogue's source file is shown by its name alone.
  const bool bare = name == "main";

  Dwarf_Lines* lines = nullptr;
  std::size_t count = 0;
  if (dw->dwarf_getsrclines(&cu, &lines, &count) != 0) return false;
  Dwarf_Line* before = pc > floor ? RowAt(lines, count, floor, pc - 1) : nullptr;
  const char* path = OwnFile(before, unit);
  int number = 0;
  if (path != nullptr) {
    if (dw->dwarf_lineno(before, &number) == 0 && number > 0) info.line = static_cast<std::uint32_t>(number);
  } else if (has_routine) {
    // No line of the routine starts below the address, which is then the routine's first: its
    // file is known, its line is not.
    path = OwnFile(RowAt(lines, count, floor, pc), unit);
  }
  if (path != nullptr) info.source.assign(bare ? BaseName(path) : path);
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

bool ReadLineInfo(const char* path, std::uintptr_t base, const void* address, std::string_view unit,
                  LineInfo& info) {
  info = LineInfo{};
  CloseLineTable();
  if (path == nullptr || *path == '\0') return false;
  dw = OpenDwLibrary();
  if (dw == nullptr) return false;
  open_fd = open(path, O_RDONLY | O_CLOEXEC);
  if (open_fd < 0) return false;
  dw->elf_version(EV_CURRENT);
  open_dwarf = dw->dwarf_begin(open_fd, DWARF_C_READ);
  Dwarf_Addr start = 0;
  bool usable = open_dwarf != nullptr && MappedStart(dw->dwarf_getelf(open_dwarf), start);
  if (usable) {
    const Dwarf_Addr pc = reinterpret_cast<std::uintptr_t>(address) - base + start;
    usable = Describe(open_dwarf, pc, unit, info);
  }
  CloseLineTable();
  if (!usable) info = LineInfo{};
  return usable;
}

bool GetLineInfo(const void* address, std::string_view unit, LineInfo& info) {
  info = LineInfo{};
  if (table_unusable) return false;
  LoadedModule module{};
  if (!FindLoadedModule(address, module)) return false;
  if (!ReadLineInfo(module.path, module.base, address, unit, info)) {
    table_unusable = true;
    return false;
  }
  return true;
}

}  // namespace platform

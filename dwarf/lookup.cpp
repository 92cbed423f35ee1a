#include "dwarf/lookup.h"

#include "dwarf/line_program.h"
#include "dwarf/ranges.h"
#include "dwarf/routine.h"
#include "dwarf/base_name.h"
#include "dwarf/units.h"

namespace dwarf {

namespace {

enum class Search { kFound, kAbsent, kBroken };

// The unit whose code holds `address`, and its name.
Search FindUnit(const DebugSections& sections, std::uint64_t address, Unit& unit, Entry& root,
                std::string_view& unit_name) {
  for (std::uint64_t offset = 0; offset < sections.info.size; offset = unit.end) {
    if (!ReadUnitHeader(sections, offset, unit) || !ReadRootEntry(sections, unit, root)) return Search::kBroken;
    bool holds = false;
    Stretch stretch;
    if (!StretchHolding(sections, unit, root, address, holds, stretch)) return Search::kBroken;
    if (!holds) continue;
    unit_name = {};
    if (root.name.form != 0) ResolveString(root.name, sections, unit.encoding, unit.bases, unit_name);
    return Search::kFound;
  }
  return Search::kAbsent;
}

bool IsAbsolute(std::string_view path) {
  return (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() >= 2 && path[1] == ':');
}

// The row in force at `target` among rows at or above `floor`. Of rows at one address the last
// one is in force, but a sequence's end must not hide the start of the next sequence placed
// right behind it.
struct RowSearch {
  std::uint64_t floor = 0;
  std::uint64_t target = 0;
  bool any = false;
  bool found = false;  // a row that is not a sequence's end stands at best_address
  std::uint64_t best_address = 0;
  LineRow best;
};

bool ConsiderRow(void* context, const LineRow& row) {
  auto& search = *static_cast<RowSearch*>(context);
  if (row.address < search.floor || row.address > search.target) return true;
  if (!search.any || row.address > search.best_address) {
    search.any = true;
    search.best_address = row.address;
    search.found = !row.end_sequence;
    search.best = row;
  } else if (row.address == search.best_address && !row.end_sequence) {
    search.found = true;
    search.best = row;
  }
  return true;
}

bool RowAt(const LineProgram& program, std::uint64_t floor, std::uint64_t target, bool& found, LineRow& row) {
  RowSearch search;
  search.floor = floor;
  search.target = target;
  if (!RunLineProgram(program, ConsiderRow, &search)) return false;
  found = search.found;
  row = search.best;
  return true;
}

// The row's file if it is the unit's own: code inlined from a header is not one of its lines.
bool OwnFile(const DebugSections& sections, const LineProgram& program, const LineRow& row, std::string_view unit,
             std::string_view& directory, std::string_view& name) {
  if (!FileEntry(sections, program, row.file, directory, name)) return false;
  if (IsAbsolute(name)) directory = {};
  return BaseName(name) == unit;
}

// `directory` and `name` as the file table holds them; a relative directory is taken from
// `comp_dir`, the directory the unit was compiled in, as the tools that read the table do.
void SetSource(fixed_text::ShortString& source, std::string_view comp_dir, std::string_view directory,
               std::string_view name) {
  source.clear();
  // An absolute name comes without a directory (OwnFile).
  if (!directory.empty()) {
    if (!comp_dir.empty() && !IsAbsolute(directory)) {
      source.append(comp_dir);
      source.append("/");
    }
    source.append(directory);
    source.append("/");
  }
  source.append(name);
}

// The row as the table has it; its file and line only when the file is the unit's own.
void Fill(const DebugSections& sections, const LineProgram& program, const LineRow& row, std::string_view unit_file,
          TableRow& out) {
  out.found = true;
  out.start = row.address;
  std::string_view directory;
  std::string_view file;
  if (unit_file.empty() || !OwnFile(sections, program, row, unit_file, directory, file)) return;
  SetSource(out.source, program.comp_dir, directory, file);
  out.line = row.line;
}

// The row in force at `address` as the routine sees it. The code of an inlined copy is the row of
// the routine's statement that calls it, from where the copy starts; behind the end of a copy the
// row in force counts from that end.
bool RoutineRow(const DebugSections& sections, const LineProgram& program, std::uint64_t floor, std::uint64_t address,
                const Routine& routine, std::string_view unit_file, TableRow& out) {
  if (routine.call.found) {
    LineRow call;
    call.address = routine.call.stretch.low > floor ? routine.call.stretch.low : floor;
    call.file = routine.call.file;
    call.line = routine.call.line;
    Fill(sections, program, call, unit_file, out);
    return true;
  }
  LineRow row;
  bool found = false;
  if (!RowAt(program, floor, address, found, row)) return false;
  if (!found) return true;
  Fill(sections, program, row, unit_file, out);
  if (routine.inlined_end_below > out.start) out.start = routine.inlined_end_below;
  return true;
}

}  // namespace

bool ReadTablePosition(const DebugSections& sections, std::uint64_t address, TablePosition& position) {
  position = TablePosition{};
  if (sections.info.empty() || sections.abbrev.empty() || sections.line.empty()) return false;
  Unit cu;
  Entry root;
  std::string_view unit_name;
  const Search search = FindUnit(sections, address, cu, root, unit_name);
  if (search != Search::kFound) return search == Search::kAbsent;
  // The file whose rows are the routine's own lines: that of the unit the routine was compiled
  // in, which after link-time optimisation is not the unit holding its code.
  std::string_view unit_file = BaseName(unit_name);

  Routine routine;
  if (!FindRoutine(sections, cu, address, routine)) return false;
  std::uint64_t floor = 0;
  if (routine.found) {
    const RoutineOrigin origin = FindRoutineOrigin(sections, cu, routine.entry);
    position.routine = origin.name;
    unit_file = BaseName(origin.unit);
    floor = routine.stretch.low;
  }

  std::string_view comp_dir;
  if (root.comp_dir.form != 0) ResolveString(root.comp_dir, sections, cu.encoding, cu.bases, comp_dir);
  LineProgram program;
  if (root.stmt_list.form == 0 || !ReadLineProgram(sections, root.stmt_list.value, comp_dir, program)) return false;

  if (!RoutineRow(sections, program, floor, address, routine, unit_file, position.row)) return false;
  // Where a routine's code runs on behind its last sequence's end (a WebAssembly function's closing
  // `end`, which no row describes), what stands just below the address is still the routine's.
  const bool behind_sequence = !position.row.found && routine.found && address > floor;
  if (!behind_sequence && (!position.row.found || position.row.start <= floor)) return true;
  const std::uint64_t below = behind_sequence ? address - 1 : position.row.start - 1;
  // The copies inlined at the address below are others than those at the address; and where the
  // address lies behind every routine, in the padding after one, the address below may still lie
  // in a copy inlined into the routine before it.
  Routine routine_below;
  if (!FindRoutine(sections, cu, below, routine_below)) return false;
  return RoutineRow(sections, program, floor, below, routine_below, unit_file, position.previous);
}

}  // namespace dwarf

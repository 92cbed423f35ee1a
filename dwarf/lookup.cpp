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

}  // namespace

void TableRow::set_source(std::string_view comp_dir, std::string_view directory, std::string_view name) {
  source_length = 0;
  auto append = [this](std::string_view text) {
    for (char c : text) {
      if (source_length < kCapacity) source_chars[source_length++] = c;
    }
  };
  // An absolute name comes without a directory (OwnFile).
  if (!directory.empty()) {
    if (!comp_dir.empty() && !IsAbsolute(directory)) {
      append(comp_dir);
      append("/");
    }
    append(directory);
    append("/");
  }
  append(name);
}

namespace {

// The row as the table has it; its file and line only when the file is the unit's own.
void Fill(const DebugSections& sections, const LineProgram& program, const LineRow& row, std::string_view unit_file,
          TableRow& out) {
  out.found = true;
  out.start = row.address;
  std::string_view directory;
  std::string_view file;
  if (unit_file.empty() || !OwnFile(sections, program, row, unit_file, directory, file)) return;
  out.set_source(program.comp_dir, directory, file);
  out.line = row.line;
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
  const std::string_view unit_file = BaseName(unit_name);

  Routine routine;
  if (!FindRoutine(sections, cu, address, routine)) return false;
  std::uint64_t floor = 0;
  if (routine.found) {
    position.routine = RoutineName(sections, cu, routine.entry);
    floor = routine.stretch.low;
  }

  std::string_view comp_dir;
  if (root.comp_dir.form != 0) ResolveString(root.comp_dir, sections, cu.encoding, cu.bases, comp_dir);
  LineProgram program;
  if (root.stmt_list.form == 0 || !ReadLineProgram(sections, root.stmt_list.value, comp_dir, program)) return false;

  LineRow row;
  bool found = false;
  if (!RowAt(program, floor, address, found, row)) return false;
  if (!found) return true;
  Fill(sections, program, row, unit_file, position.row);
  if (row.address > floor) {
    LineRow previous;
    if (!RowAt(program, floor, row.address - 1, found, previous)) return false;
    if (found) Fill(sections, program, previous, unit_file, position.previous);
  }
  return true;
}

}  // namespace dwarf

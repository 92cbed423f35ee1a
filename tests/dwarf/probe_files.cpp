/*
 * Gathers the files, tool output and code stretches that tests compare the DWARF reader with.
 * NamedUnits picks units by base name and returns their extents as offsets in .debug_info.
 * UnitStretches and StartFileStretches start from those extents and produce code addresses, the
 * first from the units' entries and the second from their line programs. SymbolAddress and
 * SizedRoutines get their addresses from the text that nm prints, run through RunCommand.
 */
#include "tests/dwarf/probe_files.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "dwarf/base_name.h"
#include "dwarf/constants.h"
#include "dwarf/line_program.h"
#include "dwarf/ranges.h"
#include "dwarf/units.h"

namespace dwarf_test {

std::vector<std::uint8_t> LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Output read before a failure is still returned, so a caller that needs all of it must look at
// `ok`, which is true only when the command exits with status 0.
std::string RunCommand(const std::string& command, bool& ok) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  ok = pipe != nullptr;
  if (pipe == nullptr) return output;
  char buffer[4096];
  std::size_t got = 0;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  ok = pclose(pipe) == 0;
  return output;
}

namespace {

// Callback for ForEachStretch: `context` must point to a vector of Stretch, since the cast is
// unchecked.
bool Collect(void* context, const dwarf::Stretch& stretch) {
  static_cast<std::vector<dwarf::Stretch>*>(context)->push_back(stretch);
  return true;
}

// The units' extents in .debug_info, of those named `unit`.
std::vector<dwarf::Stretch> NamedUnits(const dwarf::DebugSections& sections, std::string_view unit) {
  using namespace dwarf;
  std::vector<Stretch> units;
  Unit cu;
  // A header that cannot be read ends the walk, because the next unit's offset comes from this
  // one's end; units found before it are kept.
  for (std::uint64_t offset = 0; offset < sections.info.size && ReadUnitHeader(sections, offset, cu); offset = cu.end) {
    Entry root;
    std::string_view name;
    if (ReadRootEntry(sections, cu, root) && ResolveString(root.name, sections, cu.encoding, cu.bases, name) &&
        BaseName(name) == unit) {
      // A Stretch here holds section offsets, not code addresses: low is the unit's header and
      // high the offset just behind the unit.
      units.push_back({cu.offset, cu.end});
    }
  }
  return units;
}

// Whether the entry's references to its origin lead into one of `units`.
bool FromUnits(const dwarf::DebugSections& sections, const dwarf::Unit& unit, dwarf::Entry entry,
               const std::vector<dwarf::Stretch>& units) {
  using namespace dwarf;
  // The unit that holds `entry` at each step. It must move along with the entry, because
  // references are resolved against its offset and the entry is read through it.
  Unit holder = unit;
  // The bound ends a chain of references that loops back on itself.
  for (int step = 0; step < 16 && entry.abstract_origin.form != 0; ++step) {
    std::uint64_t origin = 0;
    if (!ResolveReference(entry.abstract_origin, holder.offset, origin)) return false;
    for (const Stretch& extent : units) {
      if (extent.low <= origin && origin < extent.high) return true;
    }
    Entry root;
    if ((origin < holder.first_entry || origin >= holder.end) && !UnitHolding(sections, origin, holder, root)) {
      return false;
    }
    EntryReader reader(sections, holder);
    if (!reader.ReadAt(origin, entry)) return false;
  }
  return false;
}

// State kept between rows of one line program: `low` is the address of the current sequence's
// first row, and `in_start_file` holds until the first row of another file.
struct StartFileSearch {
  std::vector<dwarf::Stretch> found;
  bool sequence_start = true;
  bool in_start_file = false;
  std::uint64_t low = 0;
};

// Rows at 0x100 and 0x108 in file 1, then one at 0x110 in file 2, give [0x100, 0x110). A later
// return to file 1 in the same sequence is not taken, as only a sequence's first row can set
// `in_start_file`.
bool TakeStartFileRow(void* context, const dwarf::LineRow& row) {
  auto& search = *static_cast<StartFileSearch*>(context);
  if (search.sequence_start) {
    search.sequence_start = false;
    search.in_start_file = row.file == 1;
    search.low = row.address;
  }
  if (search.in_start_file && (row.file != 1 || row.end_sequence)) {
    search.in_start_file = false;
    // A change of file at the starting address itself covers no code and is dropped.
    if (row.address > search.low) search.found.push_back({search.low, row.address});
  }
  if (row.end_sequence) search.sequence_start = true;
  return true;
}

}  // namespace

std::vector<StartFileStretch> StartFileStretches(const dwarf::DebugSections& sections, std::string_view unit) {
  using namespace dwarf;
  std::vector<StartFileStretch> stretches;
  for (const Stretch& extent : NamedUnits(sections, unit)) {
    Unit cu;
    Entry root;
    if (!ReadUnitHeader(sections, extent.low, cu) || !ReadRootEntry(sections, cu, root) || root.stmt_list.form == 0) {
      continue;
    }
    std::string_view comp_dir;
    if (root.comp_dir.form != 0) ResolveString(root.comp_dir, sections, cu.encoding, cu.bases, comp_dir);
    LineProgram program;
    std::string_view directory;
    std::string_view file;
    // Tables before version 5 are passed over, as are those whose file 1 has the unit's own base
    // name.
    if (!ReadLineProgram(sections, root.stmt_list.value, comp_dir, program) || program.encoding.version < 5 ||
        !FileEntry(sections, program, 1, directory, file) || BaseName(file) == unit) {
      continue;
    }
    StartFileSearch search;
    if (!RunLineProgram(program, TakeStartFileRow, &search)) continue;
    for (const Stretch& stretch : search.found) stretches.push_back({stretch, std::string(file)});
  }
  return stretches;
}

std::vector<dwarf::Stretch> UnitStretches(const dwarf::DebugSections& sections,
                                                     std::string_view unit) {
  using namespace dwarf;
  const std::vector<Stretch> named = NamedUnits(sections, unit);
  auto in_named = [&](std::uint64_t offset) {
    for (const Stretch& extent : named) {
      if (extent.low <= offset && offset < extent.high) return true;
    }
    return false;
  };
  std::vector<Stretch> stretches;
  Unit cu;
  for (std::uint64_t offset = 0; offset < sections.info.size && ReadUnitHeader(sections, offset, cu); offset = cu.end) {
    Entry root;
    if (!ReadRootEntry(sections, cu, root)) continue;
    // The root's ranges already cover a named unit, so its routines are not walked one by one.
    if (in_named(cu.offset)) {
      ForEachStretch(sections, cu, root, Collect, &stretches);
      continue;
    }
    // A link-time optimiser emits the unit's routines in a unit of its own, each referring back to
    // its origin in the unit named.
    EntryReader reader(sections, cu);
    Entry entry;
    while (!reader.at_end() && reader.Next(entry)) {
      if (entry.tag == DW_TAG_subprogram && FromUnits(sections, cu, entry, named)) {
        ForEachStretch(sections, cu, entry, Collect, &stretches);
      }
    }
  }
  return stretches;
}

std::uint64_t SymbolAddress(const std::string& nm, const std::string& file, const std::string& name) {
  bool ok = false;
  const std::string listing = RunCommand(nm + " -C '" + file + "'", ok);
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    // "ADDRESS TYPE NAME"
    const auto first = line.find(' ');
    if (first == std::string::npos || line.size() < first + 3) continue;
    // In "0000000000001139 T OtherUnitRoutine(int)" the first space is at 16, so the name starts
    // at 19, behind the space, the type letter and another space.
    const std::string symbol = line.substr(first + 3);
    // The match is anchored at the start and includes the parenthesis, so `name` must carry its
    // namespace or class, and a longer name with the same beginning does not match.
    if (symbol.rfind(name + "(", 0) == 0) return std::stoull(line.substr(0, first), nullptr, 16);
  }
  return 0;
}

std::vector<dwarf::Stretch> SizedRoutines(const std::string& nm, const std::string& file) {
  if (nm.empty()) return {};
  bool ok = false;
  std::istringstream lines(RunCommand(nm + " -S '" + file + "'", ok));
  std::vector<dwarf::Stretch> routines;
  std::string line;
  while (std::getline(lines, line)) {
    // "ADDRESS SIZE TYPE NAME" for a symbol with a size.
    std::istringstream fields(line);
    std::string address;
    std::string size;
    std::string type;
    std::string name;
    // A header's inline routine that the unit emits out of line is a weak symbol ("W"): every
    // unit that calls it emits a copy and the linker keeps one.
    if (!(fields >> address >> size >> type >> name) || (type != "t" && type != "T" && type != "W")) continue;
    // Routines the compiler makes itself (static initialisation, the sanitizers' module set-up)
    // have a symbol but no entry in the tables.
    if (name.rfind("_sub_", 0) == 0 || name.rfind("_GLOBAL__sub_", 0) == 0) continue;
    const std::uint64_t low = std::stoull(address, nullptr, 16);
    // Both numbers are hexadecimal: address 1139 with size 1a gives [0x1139, 0x1153), the end
    // excluded.
    routines.push_back({low, low + std::stoull(size, nullptr, 16)});
  }
  return routines;
}

}  // namespace dwarf_test

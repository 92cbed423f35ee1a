// The units of .debug_info and the entries inside them, read one at a time through the unit's
// abbreviation table. Nothing is kept between calls but a small index of abbreviations: a
// lookup happens once per report line and must not allocate.
#pragma once

#include <cstdint>

#include "dwarf/forms.h"
#include "dwarf/sections.h"

namespace dwarf {

struct Unit {
  std::uint64_t offset = 0;       // of the unit's header in .debug_info
  std::uint64_t end = 0;          // one past its last byte
  std::uint64_t first_entry = 0;  // offset of its root entry
  std::uint64_t abbrev_offset = 0;
  Encoding encoding;
  UnitBases bases;                // from the root entry, once ReadRootEntry has run
  std::uint64_t base_address = 0; // the root entry's DW_AT_low_pc: the base of its range lists
};

// Reads the header of the unit at `offset`. False at the end of the section or for a header
// that does not hold together.
bool ReadUnitHeader(const DebugSections& sections, std::uint64_t offset, Unit& unit);

struct Entry {
  std::uint64_t offset = 0;
  std::uint64_t tag = 0;  // 0 for the null entry that closes a list of children
  bool has_children = false;
  // The attributes the lookup asks about; form 0 where the entry lacks one.
  FormValue name;
  FormValue low_pc;
  FormValue high_pc;
  FormValue ranges;
  FormValue abstract_origin;
  FormValue declaration;  // DW_AT_specification: the declaration this entry completes
  FormValue call_file;  // of an inlined copy: where the routine it stands in calls it
  FormValue call_line;
  FormValue stmt_list;
  FormValue comp_dir;
  FormValue str_offsets_base;
  FormValue addr_base;
  FormValue rnglists_base;
};

// Finds abbreviations by their code: the first codes are indexed when the table is first
// searched (compilers number them from 1 without gaps), any other is searched for.
class Abbreviations {
 public:
  Abbreviations(Bytes section, std::uint64_t table_offset);

  // The offset in .debug_abbrev just behind the code of abbreviation `code`; false if absent.
  bool Find(std::uint64_t code, std::uint64_t& offset);

 private:
  static constexpr std::uint64_t kIndexed = 1024;
  Bytes section_;
  std::uint64_t table_offset_;
  bool indexed_ = false;
  std::uint32_t index_[kIndexed] = {};  // offset + 1; 0 for a code not seen
};

// Reads the entries of one unit in their order in the file.
class EntryReader {
 public:
  EntryReader(const DebugSections& sections, const Unit& unit);

  // Reads the entry at `offset` (inside the unit) and leaves the reader behind it.
  bool ReadAt(std::uint64_t offset, Entry& entry);
  // Reads the entry behind the last one read. False at the unit's end or on damage.
  bool Next(Entry& entry);
  bool at_end() const { return position_ >= unit_.end; }

 private:
  const DebugSections& sections_;
  const Unit& unit_;
  Abbreviations abbreviations_;
  std::uint64_t position_;
};

// Reads the unit's root entry and takes its bases into `unit`.
bool ReadRootEntry(const DebugSections& sections, Unit& unit, Entry& root);

// The unit whose bytes hold the entry at `offset` of .debug_info, with its root entry read.
bool UnitHolding(const DebugSections& sections, std::uint64_t offset, Unit& unit, Entry& root);

}  // namespace dwarf

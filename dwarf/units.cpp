/*
 * Decodes .debug_info on demand: unit headers, then entries in file order, each shaped by the
 * abbreviation its code names. EntryReader gets the place of that abbreviation from Abbreviations,
 * then moves two cursors together, one over the attribute specifications and one over the values.
 * A unit needs ReadUnitHeader before ReadRootEntry, whose recorded bases are in turn needed to
 * resolve indexed strings, addresses and range lists. UnitHolding does both steps for the unit
 * around an offset.
 */
#include "dwarf/units.h"

#include "dwarf/constants.h"

namespace dwarf {

namespace {

constexpr std::uint8_t DW_UT_compile = 1;
constexpr std::uint8_t DW_UT_type = 2;
constexpr std::uint8_t DW_UT_partial = 3;
constexpr std::uint8_t DW_UT_skeleton = 4;
constexpr std::uint8_t DW_UT_split_compile = 5;
constexpr std::uint8_t DW_UT_split_type = 6;

// Passes over one abbreviation's attribute specifications.
void SkipSpecifications(Cursor& cursor) {
  for (;;) {
    const std::uint64_t name = cursor.uleb();
    const std::uint64_t form = cursor.uleb();
    if (cursor.broken() || (name == 0 && form == 0)) return;
    // This form stores its value in the abbreviation table itself; unless it is passed over, the
    // pairs behind it would be read out of step.
    if (form == DW_FORM_implicit_const) cursor.sleb();
  }
}

// Attributes without a case are dropped only after Next has decoded them, because a value must be
// read to find where the next one starts.
void Keep(Entry& entry, std::uint64_t attribute, const FormValue& value) {
  switch (attribute) {
    case DW_AT_name: entry.name = value; break;
    case DW_AT_low_pc: entry.low_pc = value; break;
    case DW_AT_high_pc: entry.high_pc = value; break;
    case DW_AT_ranges: entry.ranges = value; break;
    case DW_AT_abstract_origin: entry.abstract_origin = value; break;
    case DW_AT_specification: entry.declaration = value; break;
    case DW_AT_call_file: entry.call_file = value; break;
    case DW_AT_call_line: entry.call_line = value; break;
    case DW_AT_stmt_list: entry.stmt_list = value; break;
    case DW_AT_comp_dir: entry.comp_dir = value; break;
    case DW_AT_str_offsets_base: entry.str_offsets_base = value; break;
    case DW_AT_addr_base: entry.addr_base = value; break;
    case DW_AT_rnglists_base: entry.rnglists_base = value; break;
    default: break;
  }
}

}  // namespace

bool ReadUnitHeader(const DebugSections& sections, std::uint64_t offset, Unit& unit) {
  unit = Unit{};
  unit.offset = offset;
  Cursor cursor;
  if (!ReadHeaderStart(sections.info, offset, cursor, unit.encoding, unit.end)) return false;
  if (unit.encoding.version >= 5) {
    const std::uint8_t type = cursor.u8();
    // Version 5 puts the address size before the abbreviation offset; versions 2 to 4 have them
    // the other way round.
    unit.encoding.address_size = cursor.u8();
    unit.abbrev_offset = cursor.fixed(unit.encoding.offset_size);
    if (type == DW_UT_skeleton || type == DW_UT_split_compile) {
      cursor.skip(8);
    } else if (type == DW_UT_type || type == DW_UT_split_type) {
      // A type unit adds an 8-byte signature and an offset to its type: 12 bytes with 4-byte
      // offsets, 16 with 8-byte ones.
      cursor.skip(8 + unit.encoding.offset_size);
    } else if (type != DW_UT_compile && type != DW_UT_partial) {
      return false;
    }
  } else if (unit.encoding.version >= 2) {
    unit.abbrev_offset = cursor.fixed(unit.encoding.offset_size);
    unit.encoding.address_size = cursor.u8();
  } else {
    return false;
  }
  unit.first_entry = cursor.offset();
  const std::uint8_t size = unit.encoding.address_size;
  // Accepting only sizes 4 and 8 is what lets the old range walk choose its all-ones marker by
  // testing for 8 alone.
  return !cursor.broken() && unit.first_entry <= unit.end && (size == 4 || size == 8);
}

Abbreviations::Abbreviations(Bytes section, std::uint64_t table_offset) : section_(section), table_offset_(table_offset) {}

bool Abbreviations::Find(std::uint64_t code, std::uint64_t& offset) {
  if (!indexed_) {
    // Set before the scan, so a damaged table is indexed only once; codes seen ahead of the damage
    // stay usable.
    indexed_ = true;
    Cursor cursor(section_, 0);
    cursor.skip(table_offset_);
    for (;;) {
      const std::uint64_t seen = cursor.uleb();
      if (cursor.broken() || seen == 0) break;
      // The first definition of a repeated code wins. Offsets are stored plus one, so 0x25 is kept
      // as 0x26 and 0 still means unseen; the limit keeps that addition within 32 bits.
      if (seen < kIndexed && index_[seen] == 0 && cursor.offset() < UINT32_MAX) {
        index_[seen] = static_cast<std::uint32_t>(cursor.offset() + 1);
      }
      cursor.uleb();  // tag
      cursor.u8();    // children flag
      SkipSpecifications(cursor);
    }
  }
  if (code < kIndexed) {
    if (index_[code] == 0) return false;
    offset = index_[code] - 1;
    return true;
  }
  // Codes from 1024 up are searched from the start of the table on each call.
  Cursor cursor(section_, 0);
  cursor.skip(table_offset_);
  for (;;) {
    const std::uint64_t seen = cursor.uleb();
    if (cursor.broken() || seen == 0) return false;
    if (seen == code) {
      offset = cursor.offset();
      return true;
    }
    cursor.uleb();
    cursor.u8();
    SkipSpecifications(cursor);
  }
}

// The reader refers to `sections` and `unit` rather than copying them, so both must outlive it. It
// starts at the root entry.
EntryReader::EntryReader(const DebugSections& sections, const Unit& unit)
    : sections_(sections), unit_(unit), abbreviations_(sections.abbrev, unit.abbrev_offset), position_(unit.first_entry) {}

bool EntryReader::ReadAt(std::uint64_t offset, Entry& entry) {
  if (offset < unit_.first_entry || offset >= unit_.end) return false;
  position_ = offset;
  return Next(entry);
}

bool EntryReader::Next(Entry& entry) {
  entry = Entry{};
  entry.offset = position_;
  if (at_end()) return false;
  // The cursor starts at the section's beginning so that positions remain section offsets, and
  // stops at the unit's end so that a damaged entry cannot run into the next unit.
  Cursor cursor(sections_.info.sub(0, unit_.end), 0);
  cursor.skip(position_);
  const std::uint64_t code = cursor.uleb();
  if (cursor.broken()) return false;
  // A null entry is its code alone. It counts as a successful read with tag 0, which callers use
  // to track depth.
  if (code == 0) {
    position_ = cursor.offset();
    return true;
  }
  std::uint64_t specs = 0;
  if (!abbreviations_.Find(code, specs)) return false;
  Cursor abbrev(sections_.abbrev, 0);
  abbrev.skip(specs);
  entry.tag = abbrev.uleb();
  entry.has_children = abbrev.u8() != 0;
  for (;;) {
    const std::uint64_t attribute = abbrev.uleb();
    const std::uint64_t form = abbrev.uleb();
    if (abbrev.broken()) return false;
    if (attribute == 0 && form == 0) break;
    const std::int64_t implicit = form == DW_FORM_implicit_const ? abbrev.sleb() : 0;
    FormValue value;
    if (!ReadForm(cursor, form, unit_.encoding, implicit, value)) return false;
    Keep(entry, attribute, value);
  }
  // Tag 0 is reserved for null entries; accepting it from an abbreviation would make callers close
  // a level too early.
  if (entry.tag == 0) return false;
  // The position moves only after a complete read, so calling Next again after a failure meets the
  // same entry.
  position_ = cursor.offset();
  return true;
}

bool ReadRootEntry(const DebugSections& sections, Unit& unit, Entry& root) {
  EntryReader reader(sections, unit);
  if (!reader.Next(root) || root.tag == 0) return false;
  if (root.str_offsets_base.form != 0) {
    unit.bases.str_offsets = root.str_offsets_base.value;
    unit.bases.has_str_offsets = true;
  }
  if (root.addr_base.form != 0) unit.bases.addr = root.addr_base.value;
  if (root.rnglists_base.form != 0) {
    unit.bases.rnglists = root.rnglists_base.value;
    unit.bases.has_rnglists = true;
  }
  unit.base_address = 0;
  // This comes after the bases are taken, since the address may be an index that needs addr_base.
  // A failure to resolve it does not fail the root entry.
  if (root.low_pc.form != 0) ResolveAddress(root.low_pc, sections, unit.encoding, unit.bases, unit.base_address);
  return true;
}

bool UnitHolding(const DebugSections& sections, std::uint64_t offset, Unit& unit, Entry& root) {
  // Units lie back to back, so each end is the next header's offset, and the walk stops at the
  // first header that cannot be read. An offset inside a header belongs to no unit: with a first
  // entry at 0xB, offset 0x5 gives false.
  for (std::uint64_t next = 0; ReadUnitHeader(sections, next, unit); next = unit.end) {
    if (offset >= unit.first_entry && offset < unit.end) {
      return ReadRootEntry(sections, unit, root);
    }
  }
  return false;
}

}  // namespace dwarf

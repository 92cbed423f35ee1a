// Attribute values as they stand in an entry or a file-name record: read by their form, then
// resolved through the unit's string, address and offset tables when their form is an index.
#pragma once

#include <cstdint>
#include <string_view>

#include "dwarf/bytes.h"
#include "dwarf/sections.h"

namespace dwarf {

// How a unit encodes sizes, from its header.
struct Encoding {
  std::uint16_t version = 0;
  std::uint8_t address_size = 0;
  std::uint8_t offset_size = 4;  // 8 in the 64-bit format
};

// Opens the header at `offset` of `section` that every unit and line program starts with: the
// initial length, then the version. Sets the encoding's offset size and version, and `end` to
// one past the header's last measured byte; leaves `cursor` behind the version.
bool ReadHeaderStart(Bytes section, std::uint64_t offset, Cursor& cursor, Encoding& encoding, std::uint64_t& end);

// The bases a unit's root entry gives for values that are indices into shared tables.
struct UnitBases {
  std::uint64_t str_offsets = 0;
  std::uint64_t addr = 0;
  std::uint64_t rnglists = 0;
  bool has_str_offsets = false;
  bool has_rnglists = false;
};

struct FormValue {
  std::uint64_t form = 0;
  std::uint64_t value = 0;  // number, offset, index or reference, as the form has it
  std::string_view text;    // an inline string
};

// Reads a value of `form` at the cursor; `implicit` is the value an abbreviation holds for
// DW_FORM_implicit_const. False for a form the reader does not know (the cursor is then broken).
bool ReadForm(Cursor& cursor, std::uint64_t form, const Encoding& encoding, std::int64_t implicit, FormValue& out);

// The text of a string-class value; false when it is not of that class or points nowhere.
bool ResolveString(const FormValue& value, const DebugSections& sections, const Encoding& encoding,
                   const UnitBases& bases, std::string_view& text);

// The address of an address-class value (DW_FORM_addr or an index into .debug_addr).
bool ResolveAddress(const FormValue& value, const DebugSections& sections, const Encoding& encoding,
                    const UnitBases& bases, std::uint64_t& address);

// Whether the value is a constant (a length, for DW_AT_high_pc) rather than an address.
bool IsConstantForm(std::uint64_t form);

// The offset in .debug_info of the entry a reference names; `unit_offset` is where the unit
// holding the reference begins. False for a reference into another file.
bool ResolveReference(const FormValue& value, std::uint64_t unit_offset, std::uint64_t& offset);

}  // namespace dwarf

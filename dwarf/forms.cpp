/*
 * Decodes attribute values in two steps. ReadForm reads one value at the cursor, moves past it and
 * records its form with a number or inline text; the Resolve functions then use that form to turn
 * the number into a string, an address or an entry offset. Every width that varies comes from the
 * Encoding, so its offset size, version and address size must be set before a value is read.
 * ReadHeaderStart sets the first two, its caller the address size.
 */
#include "dwarf/forms.h"

#include "dwarf/constants.h"

namespace dwarf {

bool ReadHeaderStart(Bytes section, std::uint64_t offset, Cursor& cursor, Encoding& encoding, std::uint64_t& end) {
  cursor = Cursor(section, 0);
  cursor.skip(offset);
  InitialLength length;
  if (!ReadInitialLength(cursor, length)) return false;
  encoding.offset_size = length.offset_size;
  // The length counts from behind the length field itself, so the version read next already lies
  // inside it. A 4-byte length field at offset 0 holding 50 gives an end of 54.
  end = cursor.offset() + length.length;
  encoding.version = cursor.u16();
  return !cursor.broken();
}

bool ReadForm(Cursor& cursor, std::uint64_t form, const Encoding& encoding, std::int64_t implicit, FormValue& out) {
  // Cleared first, so a form whose contents are only skipped leaves value 0 and an empty text.
  out = FormValue{};
  out.form = form;
  switch (form) {
    case DW_FORM_addr: out.value = cursor.fixed(encoding.address_size); break;
    // A block's length stands before its bytes. The contents are not kept, but the cursor must
    // pass them, or the next value would be read from the middle of the block.
    case DW_FORM_block2: cursor.skip(cursor.u16()); break;
    case DW_FORM_block4: cursor.skip(cursor.u32()); break;
    case DW_FORM_block:
    case DW_FORM_exprloc: cursor.skip(cursor.uleb()); break;
    case DW_FORM_block1: cursor.skip(cursor.u8()); break;
    case DW_FORM_data1:
    case DW_FORM_ref1:
    case DW_FORM_flag:
    case DW_FORM_strx1:
    case DW_FORM_addrx1: out.value = cursor.u8(); break;
    case DW_FORM_data2:
    case DW_FORM_ref2:
    case DW_FORM_strx2:
    case DW_FORM_addrx2: out.value = cursor.u16(); break;
    case DW_FORM_strx3:
    case DW_FORM_addrx3: out.value = cursor.fixed(3); break;
    case DW_FORM_data4:
    case DW_FORM_ref4:
    case DW_FORM_ref_sup4:
    case DW_FORM_strx4:
    case DW_FORM_addrx4: out.value = cursor.u32(); break;
    case DW_FORM_data8:
    case DW_FORM_ref8:
    case DW_FORM_ref_sig8:
    case DW_FORM_ref_sup8: out.value = cursor.u64(); break;
    case DW_FORM_data16: cursor.skip(16); break;
    case DW_FORM_string: out.text = cursor.cstring(); break;
    // Kept as the same 64 bits: -1 is stored as 0xFFFFFFFFFFFFFFFF, and a reader wanting the sign
    // must cast back.
    case DW_FORM_sdata: out.value = static_cast<std::uint64_t>(cursor.sleb()); break;
    case DW_FORM_udata:
    case DW_FORM_ref_udata:
    case DW_FORM_strx:
    case DW_FORM_addrx:
    case DW_FORM_loclistx:
    case DW_FORM_rnglistx:
    case DW_FORM_GNU_addr_index:
    case DW_FORM_GNU_str_index: out.value = cursor.uleb(); break;
    case DW_FORM_ref_addr:
      // DWARF 2 gave this reference the size of an address; from version 3 on it has the size of
      // an offset.
      out.value = cursor.fixed(encoding.version <= 2 ? encoding.address_size : encoding.offset_size);
      break;
    case DW_FORM_strp:
    case DW_FORM_sec_offset:
    case DW_FORM_line_strp:
    case DW_FORM_strp_sup:
    case DW_FORM_GNU_ref_alt:
    case DW_FORM_GNU_strp_alt: out.value = cursor.fixed(encoding.offset_size); break;
    // Takes no bytes in the entry: the form alone says that the flag is set.
    case DW_FORM_flag_present: out.value = 1; break;
    case DW_FORM_implicit_const: out.value = static_cast<std::uint64_t>(implicit); break;
    case DW_FORM_indirect: {
      const std::uint64_t actual = cursor.uleb();
      if (cursor.broken() || actual == DW_FORM_indirect) return false;
      // The actual form stands in the data in front of the value. The nested call clears `out` and
      // records that form, so the resolvers don't meet DW_FORM_indirect. As an indirect form
      // naming itself is refused above, the recursion goes one level deep.
      return ReadForm(cursor, actual, encoding, implicit, out);
    }
    // The size of an unknown form is unknown too, so nothing behind it can be found; the cursor is
    // failed to stop further reading.
    default: cursor.fail(); return false;
  }
  return !cursor.broken();
}

namespace {

bool IndexedString(std::uint64_t index, const DebugSections& sections, const Encoding& encoding,
                   const UnitBases& bases, std::string_view& text) {
  // Without a recorded base the offsets start right behind the table's first header.
  const std::uint64_t base = bases.has_str_offsets ? bases.str_offsets : (encoding.offset_size == 8 ? 16 : 8);
  Cursor cursor(sections.str_offsets, 0);
  // Index 3 with 4-byte offsets and no recorded base reads the slot at 8 + 3 * 4 = 20, which holds
  // the string's offset in .debug_str.
  cursor.skip(base + index * encoding.offset_size);
  const std::uint64_t offset = cursor.fixed(encoding.offset_size);
  if (cursor.broken()) return false;
  text = StringAt(sections.str, offset);
  return offset < sections.str.size;
}

}  // namespace

bool ResolveString(const FormValue& value, const DebugSections& sections, const Encoding& encoding,
                   const UnitBases& bases, std::string_view& text) {
  switch (value.form) {
    case DW_FORM_string: text = value.text; return true;
    case DW_FORM_strp: text = StringAt(sections.str, value.value); return value.value < sections.str.size;
    case DW_FORM_line_strp:
      text = StringAt(sections.line_str, value.value);
      return value.value < sections.line_str.size;
    case DW_FORM_strx:
    case DW_FORM_strx1:
    case DW_FORM_strx2:
    case DW_FORM_strx3:
    case DW_FORM_strx4:
    case DW_FORM_GNU_str_index: return IndexedString(value.value, sections, encoding, bases, text);
    // Also reached by the supplementary-file forms, whose offsets belong to another file's string
    // table.
    default: return false;
  }
}

bool ResolveAddress(const FormValue& value, const DebugSections& sections, const Encoding& encoding,
                    const UnitBases& bases, std::uint64_t& address) {
  switch (value.form) {
    case DW_FORM_addr: address = value.value; return true;
    case DW_FORM_addrx:
    case DW_FORM_addrx1:
    case DW_FORM_addrx2:
    case DW_FORM_addrx3:
    case DW_FORM_addrx4:
    case DW_FORM_GNU_addr_index: {
      Cursor cursor(sections.addr, 0);
      // Index 2 with base 8 and 8-byte addresses reads at 8 + 2 * 8 = 24. Unlike the string
      // offsets, a missing base has no substitute here and counts as 0.
      cursor.skip(bases.addr + value.value * encoding.address_size);
      address = cursor.fixed(encoding.address_size);
      return !cursor.broken();
    }
    default: return false;
  }
}

bool IsConstantForm(std::uint64_t form) {
  // DW_FORM_data16 is not among them: ReadForm skips its bytes and keeps no number.
  return form == DW_FORM_data1 || form == DW_FORM_data2 || form == DW_FORM_data4 || form == DW_FORM_data8 ||
         form == DW_FORM_udata || form == DW_FORM_sdata || form == DW_FORM_implicit_const;
}

bool ResolveReference(const FormValue& value, std::uint64_t unit_offset, std::uint64_t& offset) {
  switch (value.form) {
    case DW_FORM_ref1:
    case DW_FORM_ref2:
    case DW_FORM_ref4:
    case DW_FORM_ref8:
    // These count from the start of their own unit: 0x40 in a unit at 0x100 names the entry at
    // 0x140. DW_FORM_ref_addr below already counts from the start of the section.
    case DW_FORM_ref_udata: offset = unit_offset + value.value; return true;
    case DW_FORM_ref_addr: offset = value.value; return true;
    default: return false;
  }
}

}  // namespace dwarf

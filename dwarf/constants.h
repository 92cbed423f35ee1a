// The numbers of the debugging format that the reader acts on, under the format's own names.
#pragma once

#include <cstdint>

namespace dwarf {

// Tags of entries.
inline constexpr std::uint64_t DW_TAG_class_type = 0x02;
inline constexpr std::uint64_t DW_TAG_lexical_block = 0x0b;
inline constexpr std::uint64_t DW_TAG_compile_unit = 0x11;
inline constexpr std::uint64_t DW_TAG_structure_type = 0x13;
inline constexpr std::uint64_t DW_TAG_union_type = 0x17;
// One inlined copy of a routine. RoutineRow in lookup.cpp reports the whole copy at the statement
// that calls it, so the call attributes matter here, not the line rows inside the copy.
inline constexpr std::uint64_t DW_TAG_inlined_subroutine = 0x1d;
inline constexpr std::uint64_t DW_TAG_subprogram = 0x2e;
inline constexpr std::uint64_t DW_TAG_namespace = 0x39;

// Attributes.
inline constexpr std::uint64_t DW_AT_name = 0x03;
inline constexpr std::uint64_t DW_AT_stmt_list = 0x10;
inline constexpr std::uint64_t DW_AT_low_pc = 0x11;
// Either an address or a length counted from DW_AT_low_pc, told apart by its form: with low_pc
// 0x1000, DW_FORM_addr 0x1020 and DW_FORM_data4 0x20 both end the code at 0x1020, exclusive.
inline constexpr std::uint64_t DW_AT_high_pc = 0x12;
inline constexpr std::uint64_t DW_AT_comp_dir = 0x1b;
inline constexpr std::uint64_t DW_AT_abstract_origin = 0x31;
inline constexpr std::uint64_t DW_AT_specification = 0x47;
inline constexpr std::uint64_t DW_AT_ranges = 0x55;
// Numbered like the file of a line row: RoutineRow copies it into LineRow::file, and FileEntry
// looks it up in the same table.
inline constexpr std::uint64_t DW_AT_call_file = 0x58;
inline constexpr std::uint64_t DW_AT_call_line = 0x59;
inline constexpr std::uint64_t DW_AT_str_offsets_base = 0x72;
inline constexpr std::uint64_t DW_AT_addr_base = 0x73;
inline constexpr std::uint64_t DW_AT_rnglists_base = 0x74;

// Forms of attribute values.
inline constexpr std::uint64_t DW_FORM_addr = 0x01;
inline constexpr std::uint64_t DW_FORM_block2 = 0x03;
inline constexpr std::uint64_t DW_FORM_block4 = 0x04;
inline constexpr std::uint64_t DW_FORM_data2 = 0x05;
inline constexpr std::uint64_t DW_FORM_data4 = 0x06;
inline constexpr std::uint64_t DW_FORM_data8 = 0x07;
inline constexpr std::uint64_t DW_FORM_string = 0x08;
inline constexpr std::uint64_t DW_FORM_block = 0x09;
inline constexpr std::uint64_t DW_FORM_block1 = 0x0a;
inline constexpr std::uint64_t DW_FORM_data1 = 0x0b;
inline constexpr std::uint64_t DW_FORM_flag = 0x0c;
inline constexpr std::uint64_t DW_FORM_sdata = 0x0d;
inline constexpr std::uint64_t DW_FORM_strp = 0x0e;
inline constexpr std::uint64_t DW_FORM_udata = 0x0f;
inline constexpr std::uint64_t DW_FORM_ref_addr = 0x10;
// This form and the next four count from the start of the unit, unlike DW_FORM_ref_addr, which
// counts from the start of .debug_info: 0x2a in a unit at 0x400 names the entry at 0x42a.
inline constexpr std::uint64_t DW_FORM_ref1 = 0x11;
inline constexpr std::uint64_t DW_FORM_ref2 = 0x12;
inline constexpr std::uint64_t DW_FORM_ref4 = 0x13;
inline constexpr std::uint64_t DW_FORM_ref8 = 0x14;
inline constexpr std::uint64_t DW_FORM_ref_udata = 0x15;
// The real form stands in the entry itself, as a ULEB128 number ahead of the value.
inline constexpr std::uint64_t DW_FORM_indirect = 0x16;
inline constexpr std::uint64_t DW_FORM_sec_offset = 0x17;
inline constexpr std::uint64_t DW_FORM_exprloc = 0x18;
// Takes no bytes in the entry; reading one would shift every attribute after it.
inline constexpr std::uint64_t DW_FORM_flag_present = 0x19;
// An index, not an offset: with a base of 8 and 4-byte offsets, index 3 is looked up at 8 + 3 * 4
// = 20 in the string offsets table.
inline constexpr std::uint64_t DW_FORM_strx = 0x1a;
inline constexpr std::uint64_t DW_FORM_addrx = 0x1b;
inline constexpr std::uint64_t DW_FORM_ref_sup4 = 0x1c;
inline constexpr std::uint64_t DW_FORM_strp_sup = 0x1d;
// Sixteen bytes, twice the widest number Cursor::fixed reads.
inline constexpr std::uint64_t DW_FORM_data16 = 0x1e;
inline constexpr std::uint64_t DW_FORM_line_strp = 0x1f;
inline constexpr std::uint64_t DW_FORM_ref_sig8 = 0x20;
// The value stands in the abbreviation and takes no bytes in the entry, so ReadForm receives it as
// `implicit`.
inline constexpr std::uint64_t DW_FORM_implicit_const = 0x21;
inline constexpr std::uint64_t DW_FORM_loclistx = 0x22;
inline constexpr std::uint64_t DW_FORM_rnglistx = 0x23;
inline constexpr std::uint64_t DW_FORM_ref_sup8 = 0x24;
inline constexpr std::uint64_t DW_FORM_strx1 = 0x25;
inline constexpr std::uint64_t DW_FORM_strx2 = 0x26;
inline constexpr std::uint64_t DW_FORM_strx3 = 0x27;
inline constexpr std::uint64_t DW_FORM_strx4 = 0x28;
inline constexpr std::uint64_t DW_FORM_addrx1 = 0x29;
inline constexpr std::uint64_t DW_FORM_addrx2 = 0x2a;
inline constexpr std::uint64_t DW_FORM_addrx3 = 0x2b;
inline constexpr std::uint64_t DW_FORM_addrx4 = 0x2c;
inline constexpr std::uint64_t DW_FORM_GNU_addr_index = 0x1f01;
inline constexpr std::uint64_t DW_FORM_GNU_str_index = 0x1f02;
inline constexpr std::uint64_t DW_FORM_GNU_ref_alt = 0x1f20;
inline constexpr std::uint64_t DW_FORM_GNU_strp_alt = 0x1f21;

// Entries of a version 5 range list.
inline constexpr std::uint8_t DW_RLE_end_of_list = 0;
inline constexpr std::uint8_t DW_RLE_base_addressx = 1;
inline constexpr std::uint8_t DW_RLE_startx_endx = 2;
inline constexpr std::uint8_t DW_RLE_startx_length = 3;
// Both offsets count from the base address in force: base 0x1000 with 0x10 and 0x30 covers 0x1010
// up to, not including, 0x1030.
inline constexpr std::uint8_t DW_RLE_offset_pair = 4;
inline constexpr std::uint8_t DW_RLE_base_address = 5;
inline constexpr std::uint8_t DW_RLE_start_end = 6;
inline constexpr std::uint8_t DW_RLE_start_length = 7;

// The line number program.
inline constexpr std::uint8_t DW_LNS_copy = 1;
inline constexpr std::uint8_t DW_LNS_advance_pc = 2;
inline constexpr std::uint8_t DW_LNS_advance_line = 3;
inline constexpr std::uint8_t DW_LNS_set_file = 4;
inline constexpr std::uint8_t DW_LNS_set_column = 5;
inline constexpr std::uint8_t DW_LNS_negate_stmt = 6;
inline constexpr std::uint8_t DW_LNS_set_basic_block = 7;
// Advances the address as special opcode 255 would, but emits no row: with opcode_base 13 and
// line_range 14, by (255 - 13) / 14 = 17 instruction lengths.
inline constexpr std::uint8_t DW_LNS_const_add_pc = 8;
// The operand is a plain two-byte number, not scaled by min_instruction_length.
inline constexpr std::uint8_t DW_LNS_fixed_advance_pc = 9;
// Extended opcodes are numbered apart from the standard ones, so 1 here does not clash with
// DW_LNS_copy: a zero byte and a length come before them.
inline constexpr std::uint8_t DW_LNE_end_sequence = 1;
inline constexpr std::uint8_t DW_LNE_set_address = 2;
inline constexpr std::uint64_t DW_LNCT_path = 1;
inline constexpr std::uint64_t DW_LNCT_directory_index = 2;

}  // namespace dwarf

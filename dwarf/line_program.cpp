/*
 * Reads the header of a line number program, replays its opcodes as rows of address, file and
 * line, and finds the names behind a row's file number. ReadLineProgram must succeed first: it
 * checks the header and notes which stretches of .debug_line hold the tables and the opcodes.
 * RunLineProgram and FileEntry then walk those stretches anew on each call. Version 5 describes
 * its directory and file tables by entry formats, while earlier versions have a fixed layout, so
 * both the header reader and FileEntry branch on the version.
 */
#include "dwarf/line_program.h"

#include "dwarf/constants.h"

namespace dwarf {

namespace {

// The string tables a version 5 entry may point into need no unit: its forms are offsets into
// .debug_line_str or .debug_str, or inline strings.
bool EntryString(const DebugSections& sections, const Encoding& encoding, const FormValue& value,
                 std::string_view& text) {
  return ResolveString(value, sections, encoding, UnitBases{}, text);
}

// Passes over an entry format description; false when the formats are unreadable.
bool SkipFormats(Cursor& cursor, std::uint64_t count, Bytes& formats) {
  // Each format is a pair of variable-length numbers, a content type and a form, so only walking
  // them shows where they end. The stretch is kept because ReadEntry goes through it again for
  // every entry.
  const std::size_t start = cursor.offset();
  for (std::uint64_t i = 0; i < count; ++i) {
    cursor.uleb();
    cursor.uleb();
  }
  formats = cursor.bytes().sub(start, cursor.offset() - start);
  return !cursor.broken();
}

// Reads one version 5 entry (a directory or a file) through its formats.
bool ReadEntry(Cursor& cursor, const DebugSections& sections, const Encoding& encoding, Bytes formats,
               std::uint64_t format_count, std::string_view& path, std::uint64_t& directory) {
  // Two cursors run side by side: this one starts over on the formats for each entry, while the
  // caller's moves on through the table.
  Cursor format(formats, 0);
  directory = 0;
  for (std::uint64_t i = 0; i < format_count; ++i) {
    const std::uint64_t content = format.uleb();
    const std::uint64_t form = format.uleb();
    FormValue value;
    // Each value is read even if its content type is not used below, since the next entry begins
    // only behind it. No abbreviation stands behind these formats, so the implicit constant is 0.
    if (format.broken() || !ReadForm(cursor, form, encoding, 0, value)) return false;
    if (content == DW_LNCT_path && !EntryString(sections, encoding, value, path)) return false;
    if (content == DW_LNCT_directory_index) directory = value.value;
  }
  return true;
}

// Reads an entry before version 5: a name, then its directory, time and size.
bool ReadOldFile(Cursor& cursor, std::string_view& name, std::uint64_t& directory) {
  // At the zero byte that closes the table the name comes out empty, which FileEntry takes as the
  // end of the files.
  name = cursor.cstring();
  directory = cursor.uleb();
  cursor.uleb();
  cursor.uleb();
  return !cursor.broken();
}

}  // namespace

bool ReadLineProgram(const DebugSections& sections, std::uint64_t offset, std::string_view comp_dir,
                     LineProgram& program) {
  program = LineProgram{};
  program.comp_dir = comp_dir;
  Cursor cursor;
  std::uint64_t end = 0;
  if (!ReadHeaderStart(sections.line, offset, cursor, program.encoding, end)) return false;
  if (program.encoding.version < 2 || program.encoding.version > 5) return false;
  if (program.encoding.version >= 5) {
    program.encoding.address_size = cursor.u8();
    cursor.u8();  // segment selector size
  }
  const std::uint64_t header_length = cursor.fixed(program.encoding.offset_size);
  // The header length counts from behind its own field: a field ending at 10 that holds 40 puts
  // the first opcode at 50. The opcodes are found this way rather than by where the tables happen
  // to end.
  const std::uint64_t program_start = cursor.offset() + header_length;
  program.min_instruction_length = cursor.u8();
  if (program.encoding.version >= 4) cursor.u8();  // operations per instruction: one on these processors
  program.default_is_stmt = cursor.u8() != 0;
  // Signed, so that a special opcode can step backwards: the byte 0xFB is -5.
  program.line_base = static_cast<std::int8_t>(cursor.u8());
  program.line_range = cursor.u8();
  program.opcode_base = cursor.u8();
  // RunLineProgram divides by the line range, and an opcode base of 0 would make the count taken
  // on the next line wrap around.
  if (cursor.broken() || program.line_range == 0 || program.opcode_base == 0 || program_start > end) return false;
  program.standard_lengths = cursor.take(program.opcode_base - 1u);

  if (program.encoding.version >= 5) {
    program.directory_format_count = cursor.u8();
    if (!SkipFormats(cursor, program.directory_format_count, program.directory_formats)) return false;
    // Taken before the count is read, as FileEntry starts by reading the count itself.
    program.directories = cursor.bytes().sub(cursor.offset(), program_start - cursor.offset());
    const std::uint64_t directory_count = cursor.uleb();
    for (std::uint64_t i = 0; i < directory_count; ++i) {
      std::string_view path;
      std::uint64_t unused = 0;
      // The directories are read only to get past them: the file formats follow directly behind
      // the last one.
      if (!ReadEntry(cursor, sections, program.encoding, program.directory_formats, program.directory_format_count,
                     path, unused)) {
        return false;
      }
    }
    program.file_format_count = cursor.u8();
    if (!SkipFormats(cursor, program.file_format_count, program.file_formats)) return false;
    program.files = cursor.bytes().sub(cursor.offset(), program_start - cursor.offset());
  } else {
    program.include_directories = cursor.bytes().sub(cursor.offset(), program_start - cursor.offset());
    // The directory list ends with an empty string. The loop consumes that too, which leaves the
    // cursor on the first file entry.
    while (!cursor.broken() && !cursor.cstring().empty()) {
    }
    program.files = cursor.bytes().sub(cursor.offset(), program_start - cursor.offset());
  }
  if (cursor.broken()) return false;
  program.program = sections.line.sub(program_start, end - program_start);
  return true;
}

bool RunLineProgram(const LineProgram& program, RowVisitor visit, void* context) {
  Cursor cursor(program.program, 0);
  LineRow row;
  auto reset = [&] {
    row = LineRow{};
    row.file = 1;
    row.line = 1;
  };
  reset();
  std::uint64_t line = 1;
  // Line numbers are kept wide so that a run of advances cannot wrap between rows.
  auto emit = [&](bool end_sequence) {
    row.line = line > UINT32_MAX ? 0 : static_cast<std::uint32_t>(line);
    row.end_sequence = end_sequence;
    return visit(context, row);
  };
  const std::uint8_t min_length = program.min_instruction_length;
  while (!cursor.at_end()) {
    const std::uint8_t opcode = cursor.u8();
    if (opcode >= program.opcode_base) {
      // A special opcode moves address and line in one byte and emits a row. With opcode base 13,
      // line base -5 and line range 14, opcode 75 gives 62: the address moves by 62 / 14 = 4
      // instructions and the line by -5 + 62 % 14 = 1.
      const std::uint8_t adjusted = static_cast<std::uint8_t>(opcode - program.opcode_base);
      row.address += static_cast<std::uint64_t>(adjusted / program.line_range) * min_length;
      line += static_cast<std::uint64_t>(static_cast<std::int64_t>(program.line_base) + adjusted % program.line_range);
      if (!emit(false)) return true;
      continue;
    }
    switch (opcode) {
      case 0: {
        const std::uint64_t length = cursor.uleb();
        // Taking all operands at once puts the cursor behind the instruction, so an extended
        // opcode not handled here is passed over whole. Length 0 would leave no room for the
        // opcode byte.
        const Bytes operands = cursor.take(length);
        if (cursor.broken() || length == 0) return false;
        Cursor extended(operands, 0);
        const std::uint8_t sub = extended.u8();
        if (sub == DW_LNE_end_sequence) {
          if (!emit(true)) return true;
          reset();
          line = 1;
        } else if (sub == DW_LNE_set_address) {
          // The length includes the opcode byte, so the rest is the address: length 9 means 8
          // bytes.
          row.address = extended.fixed(length - 1);
          if (extended.broken()) return false;
        }
        break;
      }
      case DW_LNS_copy:
        if (!emit(false)) return true;
        break;
      case DW_LNS_advance_pc: row.address += cursor.uleb() * min_length; break;
      case DW_LNS_advance_line: line += static_cast<std::uint64_t>(cursor.sleb()); break;
      case DW_LNS_set_file: row.file = cursor.uleb(); break;
      case DW_LNS_const_add_pc:
        // Moves the address as special opcode 255 would, but leaves the line alone and emits no
        // row: with base 13 and range 14, 242 / 14 = 17 instructions.
        row.address += static_cast<std::uint64_t>((255 - program.opcode_base) / program.line_range) * min_length;
        break;
      // The one advance that is not multiplied by the minimum instruction length.
      case DW_LNS_fixed_advance_pc: row.address += cursor.u16(); break;
      default: {
        // Any other standard opcode, known or not, is passed over by its operand count.
        Cursor lengths(program.standard_lengths, opcode - 1u);
        const std::uint8_t operands = lengths.u8();
        if (lengths.broken()) return false;
        for (std::uint8_t i = 0; i < operands; ++i) cursor.uleb();
        break;
      }
    }
    if (cursor.broken()) return false;
  }
  return !cursor.broken();
}

bool FileEntry(const DebugSections& sections, const LineProgram& program, std::uint64_t file,
               std::string_view& directory, std::string_view& name) {
  directory = {};
  name = {};
  std::uint64_t directory_index = 0;
  if (program.encoding.version >= 5) {
    Cursor cursor(program.files, 0);
    const std::uint64_t count = cursor.uleb();
    // Version 5 counts files from 0, so a file number equal to the count is already outside.
    if (file >= count) return false;
    for (std::uint64_t i = 0; i <= file; ++i) {
      // Entries vary in size, so the wanted one is reached by reading all before it; the last one
      // read leaves its name and directory index.
      if (!ReadEntry(cursor, sections, program.encoding, program.file_formats, program.file_format_count, name,
                     directory_index)) {
        return false;
      }
    }
    Cursor directories(program.directories, 0);
    const std::uint64_t directory_count = directories.uleb();
    // An index outside the directory table costs only the directory; the name alone still counts
    // as found.
    if (directory_index >= directory_count) return !name.empty();
    for (std::uint64_t i = 0; i <= directory_index; ++i) {
      std::uint64_t unused = 0;
      if (!ReadEntry(directories, sections, program.encoding, program.directory_formats,
                     program.directory_format_count, directory, unused)) {
        return false;
      }
    }
    return !name.empty();
  }
  // Before version 5 files count from 1 and directory 0 is the unit's own.
  if (file == 0) return false;
  Cursor cursor(program.files, 0);
  for (std::uint64_t i = 1; i <= file; ++i) {
    if (cursor.at_end()) return false;
    if (!ReadOldFile(cursor, name, directory_index) || name.empty()) return false;
  }
  if (directory_index == 0) {
    directory = program.comp_dir;
    return true;
  }
  Cursor directories(program.include_directories, 0);
  // The list holds directories from 1 on. If it ends before the wanted index, the file is still
  // reported, with an empty directory.
  for (std::uint64_t i = 1; i <= directory_index; ++i) {
    directory = directories.cstring();
    if (directories.broken() || directory.empty()) {
      directory = {};
      return true;
    }
  }
  return true;
}

}  // namespace dwarf

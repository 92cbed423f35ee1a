// A unit's line number program in .debug_line: its header (with the directory and file tables)
// and the rows the program produces, replayed on demand rather than kept.
#pragma once

#include <cstdint>
#include <string_view>

#include "dwarf/forms.h"
#include "dwarf/sections.h"

namespace dwarf {

struct LineRow {
  std::uint64_t address = 0;
  std::uint64_t file = 0;  // index into the file table, as the program numbers them
  std::uint32_t line = 0;
  bool end_sequence = false;
};

struct LineProgram {
  Encoding encoding;             // of the program's own header
  std::uint8_t min_instruction_length = 1;
  bool default_is_stmt = true;
  std::int8_t line_base = 0;
  std::uint8_t line_range = 1;
  std::uint8_t opcode_base = 1;
  Bytes standard_lengths;        // operand counts of the standard opcodes 1 .. opcode_base - 1
  // Version 5: the entry formats and the tables they describe.
  Bytes directory_formats;
  std::uint64_t directory_format_count = 0;
  Bytes directories;             // from the directory count on
  Bytes file_formats;
  std::uint64_t file_format_count = 0;
  Bytes files;                   // from the file count on (earlier versions: the file entries)
  Bytes include_directories;     // earlier versions only
  Bytes program;                 // the opcodes
  std::string_view comp_dir;     // the unit's; directory 0 before version 5
};

// Reads the header of the program at `offset` of .debug_line. The unit's encoding and bases
// resolve string forms in the file table; `comp_dir` is the unit's DW_AT_comp_dir.
bool ReadLineProgram(const DebugSections& sections, std::uint64_t offset, std::string_view comp_dir,
                     LineProgram& program);

// Called for every row the program emits, in its order; returning false stops the run.
using RowVisitor = bool (*)(void* context, const LineRow& row);

// Runs the program. False when the opcodes cannot be read to their end.
bool RunLineProgram(const LineProgram& program, RowVisitor visit, void* context);

// The directory and the name that the file table records for `file`; the directory is empty
// when none is recorded. False when the table has no such file.
bool FileEntry(const DebugSections& sections, const LineProgram& program, std::uint64_t file,
               std::string_view& directory, std::string_view& name);

}  // namespace dwarf

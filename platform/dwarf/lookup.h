// What a run-time error report line says about a code address: the routine, the source line in
// force just before the address within that routine's stretch of code, and the source file.
// Only the compilation unit the caller names is described; the program's runtime and the
// libraries linked in carry tables too, and their code must give nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/dwarf/sections.h"

namespace platform::dwarf {

struct SourcePosition {
  static constexpr std::size_t kCapacity = 255;

  std::string_view routine;  // cut before its first ':'; empty when no routine holds the address
  std::uint32_t line = 0;    // 0 when no line of the unit's file is in force

  // The source file with its directory in front, or the bare name for main; empty when none.
  std::string_view source() const { return {source_chars, source_length}; }
  // `directory` and `name` as the file table holds them; a relative directory is taken from
  // `comp_dir`, the directory the unit was compiled in, as the tools that read the table do.
  void set_source(std::string_view comp_dir, std::string_view directory, std::string_view name);

  char source_chars[kCapacity] = {};
  std::size_t source_length = 0;
};

// Describes `address` (a link-time address, as the tables hold them) as far as the unit whose
// name ends in the file name `unit` covers it. False when the tables cannot be read; true with
// an empty position when they describe nothing there.
//
// The rules: the routine is the innermost one whose code holds the address. The line is that of
// the last row below the address, counting only rows from the start of the routine's stretch
// that holds the address: a return address lies just behind its call, so an address where a
// row starts belongs to the row before. Only rows of the unit's own file count; when none
// does, the address is the routine's first and only its file is known.
bool DescribeAddress(const DebugSections& sections, std::uint64_t address, std::string_view unit,
                     SourcePosition& position);

}  // namespace platform::dwarf

// The debug line table of the loaded file that holds a code address, read on demand while a
// run-time error report is being written. The answer is what the table records at the address,
// for whatever code the table describes: which code a report describes, and how a position is
// shown, is for the caller to decide.
#pragma once

#include <cstdint>

#include "fixed_text/short_string.h"

namespace platform {

// One row of the table: where a source line's code begins, and which line of which file it is.
struct SourceRow {
  const void* start = nullptr;  // the row's first code address in the running program; null: no row
  // The file as the table records it, directory included, and the line in it. Both are left out
  // for code inlined from another file (a header): its line is not one of the routine's own file.
  fixed_text::ShortString source;  // cut, like every name here, to what one report line holds
  std::uint32_t line = 0;
};

struct LineInfo {
  fixed_text::ShortString routine;  // the innermost routine whose code holds the address, as named; empty: none
  SourceRow row;       // the row in force at the address: the last one starting at or below it
  SourceRow previous;  // the row in force just below where `row` starts
};
// A routine may be split into a hot and a cold stretch of code; both rows come from the stretch
// that holds the address, so a routine never takes a line from code that is not its own.

// What a report needs when it names a source line, after a processor fault as after a failed
// check, and where it gets it (the stop's rules: app/runtime/fault_filter.h):
// - which loaded file holds the address, and where that file is mapped: from what the start-up
//   recorded of the loaded files (FindLoadedModule);
// - the file's bytes: the file is opened read-only and mapped for the one lookup (each system's
//   MapFile), then unmapped and closed; a descriptor or handle and a mapping, no heap memory;
// - the answer: the DWARF reader (dwarf/lookup.h) walks the mapped tables with cursors and a
//   fixed index of abbreviations on the stack, and fills `info`, whose names are fixed buffers.
// So the lookup allocates nothing, opens no library and keeps nothing between calls but the flag
// below; the text it gives is copied into the report line before the file is closed.
//
// Reads the table of the loaded file that holds `address`. False when that file has no usable
// table; after that every later call is false at once. A table that describes nothing at the
// address still gives true, with `info` empty.
bool GetLineInfo(const void* address, LineInfo& info);

// Closes the file a lookup left open when it was cut short; nothing otherwise.
void CloseLineTable();

}  // namespace platform

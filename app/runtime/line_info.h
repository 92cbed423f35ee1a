// Backtrace lines that name the dialogue's routine, line and source file, taken from the
// program's own debug line table when a report needs them.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/runtime/backtrace.h"
#include "fixed_text/short_string.h"
#include "platform/line_table.h"

namespace app {

// The start-up's part: installs LineInfoBackTraceStr and registers the closing of the program
// file with the end of the run. Reads nothing.
void InitLineInfo();

// A backtrace line for `addr`: named from the line table when the address is the dialogue's code,
// plain otherwise. Falls back to SysBackTraceStr for good once a lookup fails, and cannot be
// re-entered by a failure inside its own lookup.
fixed_text::ShortString LineInfoBackTraceStr(CodeAddress addr);

// The pieces of a backtrace line: an empty routine or source and a zero line stand for "not
// found".
struct ShownPosition {
  std::string_view routine;
  std::string_view source;
  std::uint32_t line = 0;
};

// What a backtrace line shows of the table's answer `info` for `addr` (the views point into
// `info`).
ShownPosition ShowPosition(CodeAddress addr, const platform::LineInfo& info);

// One backtrace line from the pieces.
fixed_text::ShortString BuildBackTraceLine(CodeAddress addr, const ShownPosition& shown);

}  // namespace app

// Backtrace lines that name the dialogue's routine, line and source file, taken from the
// program's own debug line table when a report needs them.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/runtime/backtrace.h"
#include "console/short_string.h"

namespace app {

// The start-up's part: installs LineInfoBackTraceStr and registers the closing of the program
// file with the end of the run. Reads nothing.
void InitLineInfo();

// A backtrace line with whatever the table says about `addr`. Falls back to SysBackTraceStr for
// good once a lookup fails, and cannot be re-entered by a failure inside its own lookup.
console::ShortString LineInfoBackTraceStr(CodeAddress addr);

// One backtrace line from the pieces a lookup found: an empty routine or source and a zero line
// stand for "not found".
console::ShortString BuildBackTraceLine(CodeAddress addr, std::string_view routine, std::string_view source,
                                        std::uint32_t line);

}  // namespace app

#include "app/runtime/line_info.h"

#include <charconv>

#include "app/runtime/run_end.h"
#include "platform/line_table.h"

namespace app {

namespace {

// Only the dialogue's own file is described; everything else in the program keeps plain lines,
// whatever debug information it was built with.
constexpr std::string_view kDialogueUnit = "cerchio.cpp";

}  // namespace

console::ShortString BuildBackTraceLine(CodeAddress addr, std::string_view routine, std::string_view source,
                                        std::uint32_t line) {
  console::ShortString text = SysBackTraceStr(addr);
  if (!routine.empty()) {
    text.append("  ");
    text.append(routine);
  }
  if (!routine.empty() && !source.empty()) text.append(", ");
  if (!source.empty() && line != 0) {
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, line).ptr;
    text.append(" line ");
    text.append({digits, static_cast<std::size_t>(end - digits)});
  }
  if (!source.empty()) {
    text.append(" of ");
    text.append(source);
  }
  return text;
}

console::ShortString LineInfoBackTraceStr(CodeAddress addr) {
  // A fault while the table is read ends the run again and writes a new report; that report
  // must not come back here.
  BackTraceStrFunc = SysBackTraceStr;
  platform::LineInfo info;
  const bool found = platform::GetLineInfo(addr, kDialogueUnit, info);
  console::ShortString text = BuildBackTraceLine(addr, info.routine.view(), info.source.view(), info.line);
  if (found) BackTraceStrFunc = LineInfoBackTraceStr;
  return text;
}

void InitLineInfo() {
  BackTraceStrFunc = LineInfoBackTraceStr;
  AddExitProc(platform::CloseLineTable);
}

}  // namespace app

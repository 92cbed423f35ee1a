#include "app/runtime/line_info.h"

#include <charconv>

#include "app/runtime/dialogue_code.h"
#include "app/runtime/run_end.h"
#include "dwarf/base_name.h"

namespace app {

namespace {

// Cut with remove_prefix and remove_suffix, never substr: substr can throw, and the C++ runtime
// library that throws it is one the program must not load.

// A name is shown up to its first ':'.
std::string_view RoutineName(std::string_view name) {
  const auto colon = name.find(':');
  if (colon != std::string_view::npos) name.remove_suffix(name.size() - colon);
  return name;
}

}  // namespace

ShownPosition ShowPosition(CodeAddress addr, const platform::LineInfo& info) {
  ShownPosition shown;
  shown.routine = RoutineName(info.routine.view());
  // The line shown is the one in force at addr - 1, the one place that looks back: a return
  // address lies just behind its call, and a floating-point trap is delivered at the next waiting
  // instruction, which may be the first of the next statement. One byte back is inside the
  // statement meant, so an address at the start of a row counts for the row before it, and the
  // first byte of a routine has no line of that routine.
  const auto* before = static_cast<const char*>(addr) - 1;
  const bool row_holds_before = info.row.start != nullptr && static_cast<const char*>(info.row.start) <= before;
  const platform::SourceRow& row = row_holds_before ? info.row : info.previous;
  // The source file is shown by its name alone.
  if (!row.source.empty()) {
    shown.source = dwarf::BaseName(row.source.view());
    shown.line = row.line;
  } else if (!shown.routine.empty()) {
    // No line of the routine lies behind the address: its file is known, its line is not.
    shown.source = dwarf::BaseName(info.row.source.view());
  }
  return shown;
}

fixed_text::ShortString BuildBackTraceLine(CodeAddress addr, const ShownPosition& shown) {
  fixed_text::ShortString text = SysBackTraceStr(addr);
  if (!shown.routine.empty()) {
    text.append("  ");
    text.append(shown.routine);
  }
  if (!shown.routine.empty() && !shown.source.empty()) text.append(", ");
  if (!shown.source.empty() && shown.line != 0) {
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, shown.line).ptr;
    text.append(" line ");
    text.append({digits, static_cast<std::size_t>(end - digits)});
  }
  if (!shown.source.empty()) {
    text.append(" of ");
    text.append(shown.source);
  }
  return text;
}

fixed_text::ShortString LineInfoBackTraceStr(CodeAddress addr) {
  // Only the dialogue is described; every other line stays plain, whatever debug information the
  // rest of the program carries.
  if (!IsDialogueCode(addr)) return SysBackTraceStr(addr);
  // A fault while the table is read ends the run again and writes a new report; that report
  // must not come back here.
  BackTraceStrFunc = SysBackTraceStr;
  platform::LineInfo info;
  const bool found = platform::GetLineInfo(addr, info);
  const fixed_text::ShortString text = BuildBackTraceLine(addr, ShowPosition(addr, info));
  if (found) BackTraceStrFunc = LineInfoBackTraceStr;
  return text;
}

void InitLineInfo() {
  BackTraceStrFunc = LineInfoBackTraceStr;
  AddExitProc(platform::CloseLineTable);
}

}  // namespace app

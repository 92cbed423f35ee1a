// Linked into a copy of the calculator with the allocation counter: writes to standard error, at
// the process's exit, how many heap allocations the run made after start-up. The count is taken
// when this file's statics are set up, before main, and the exit handler runs inside the program's
// own ExitProcess, after the report has been written and flushed; so a report after a processor
// fault falls inside the window. A first allocation made here on purpose shows that the counter is
// installed at all, so that a zero cannot come from a counter that counts nothing.
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tests/allocation_count/allocation_count.h"

namespace {

std::uint64_t at_start = 0;

void Write(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(2, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

void WriteCount(std::string_view label, std::uint64_t count) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, count).ptr;
  Write(label);
  Write({digits, static_cast<std::size_t>(end - digits)});
  Write("\n");
}

void ReportAtExit() { WriteCount("heap allocations after start-up: ", heap::AllocationCount() - at_start); }

const bool installed = [] {
  const std::uint64_t before = heap::AllocationCount();
  void* volatile probe = std::malloc(16);
  std::free(probe);
  WriteCount("the counter's own check: ", heap::AllocationCount() - before);
  std::atexit(ReportAtExit);
  at_start = heap::AllocationCount();
  return true;
}();

}  // namespace

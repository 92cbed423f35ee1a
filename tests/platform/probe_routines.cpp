// The line numbers of the calls below are fixed in probe_routines.h; keep each statement on
// its line.
#include "tests/platform/probe_routines.h"

namespace probe {

namespace {

const void* marks[2];

// Out of line, so that each caller keeps a real call and thus a return address of its own.
[[gnu::noinline]] void Mark(int slot) {
  marks[slot] = __builtin_return_address(0);
  asm volatile("" ::: "memory");
}

}  // namespace

CallSites TwoCalls() {
  Mark(0);
  Mark(1);
  return {marks[0], marks[1]};
}

const void* main() {
  // Nothing but the call stands on the line, so the return address stays inside main's code.
  Mark(0);
  asm volatile("" ::: "memory");
  return marks[0];
}

}  // namespace probe

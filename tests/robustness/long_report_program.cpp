// A program on the calculator's runtime whose report is longer than one channel buffer: it leaves
// a line in Output's buffer (on a file nothing is written before the run ends), then recurses
// until the stack is used up. The report of that overflow holds 257 frame lines.
#include <cstdint>

#include "app/dialogue.h"
#include "app/run_end.h"
#include "console/text_io.h"

namespace {

volatile bool keep_going = true;

[[gnu::noinline]] int RecurseWithoutEnd(int depth) {
  volatile char pad[64];
  pad[0] = static_cast<char>(depth);
  if (keep_going) return RecurseWithoutEnd(depth + 1) + pad[0];
  return pad[0];
}

}  // namespace

namespace app {

void main() {
  InitializeUnits();
  console::WriteString(0, console::Output, "text still in the buffer");
  IOCheck();
  console::WritelnEnd(console::Output);
  IOCheck();
  RecurseWithoutEnd(0);
  do_exit();
}

}  // namespace app

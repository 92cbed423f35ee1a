// A program on the calculator's runtime whose report is longer than one channel buffer: it leaves
// a line in Output's buffer (on a file nothing is written before the run ends), then recurses
// until the stack is used up. The report of that overflow holds 257 frame lines.
#include <cstdint>

#include "app/dialogue.h"
#include "app/runtime/run_end.h"
#include "console/std_channels.h"
#include "console/text_io.h"
#include "tests/faults/unbounded_recursion.h"

namespace app {

void main() {
  InitializeUnits();
  console::WriteString(0, console::Output, "text still in the buffer");
  IOCheck();
  console::WritelnEnd(console::Output);
  IOCheck();
  test_faults::RecurseWithoutEnd(0);
  do_exit();
}

}  // namespace app

// A program that describes itself with the formatter, as a report would. Its routine Dialogue
// stands in for the dialogue: it is marked as the dialogue's code, whatever this file is called.
// Prints the backtrace line for a return address inside Dialogue twice, then the line for a return
// address in main, which is not the dialogue's code, then which formatter the hook holds
// afterwards. The call in Dialogue must stay on line 16.
#include <iostream>

#include "app/runtime/dialogue_code.h"
#include "app/runtime/line_info.h"

namespace {

[[gnu::noinline]] const void* ReturnAddress() { return __builtin_return_address(0); }

[[gnu::noinline]] CERCHIO_DIALOGUE_CODE const void* Dialogue() {
  const void* here = ReturnAddress();
  asm volatile("" ::: "memory");
  return here;
}

}  // namespace

int main() {
  app::InitLineInfo();
  const void* in_dialogue = Dialogue();
  const void* outside = ReturnAddress();
  std::cout << app::BackTraceStrFunc(in_dialogue).view() << '\n';
  std::cout << app::BackTraceStrFunc(in_dialogue).view() << '\n';
  std::cout << app::BackTraceStrFunc(outside).view() << '\n';
  std::cout << (app::BackTraceStrFunc == app::LineInfoBackTraceStr ? "line info" : "plain") << '\n';
  return 0;
}

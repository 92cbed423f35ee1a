// Stands in for the dialogue's file: the formatter describes only a file of this name. Prints
// the backtrace line for a return address inside main twice, the way a report asks for it, then
// which formatter the hook holds afterwards. The call below must stay on line 14.
#include <iostream>

#include "app/runtime/line_info.h"

namespace {
[[gnu::noinline]] const void* ReturnAddress() { return __builtin_return_address(0); }
}  // namespace

int main() {
  app::InitLineInfo();
  const void* here = ReturnAddress();
  std::cout << app::BackTraceStrFunc(here).view() << '\n';
  std::cout << app::BackTraceStrFunc(here).view() << '\n';
  std::cout << (app::BackTraceStrFunc == app::LineInfoBackTraceStr ? "line info" : "plain") << '\n';
  return 0;
}

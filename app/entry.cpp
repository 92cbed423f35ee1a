// The process entry: what runs before the dialogue. Only the programs link it; the test suites
// bring their own entry and start the runtime's pieces themselves.
#include "app/dialogue.h"
#include "app/runtime/exception_handlers.h"
#include "app/runtime/fault_filter.h"
#include "platform/main_stack.h"
#include "platform/process.h"

namespace app {

[[noreturn]] void Exe_Entry() {
  platform::PrepareProcess();
  install_exception_handlers();
  RecordMainThread();
  platform::RunOnMainStack(main);
}

}  // namespace app

int main() { app::Exe_Entry(); }

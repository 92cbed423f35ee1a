// The process entry: what runs before the dialogue.
#include "app/dialogue.h"
#include "app/fault_filter.h"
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

// The process entry: what runs before the dialogue.
#include "app/dialogue.h"
#include "platform/main_stack.h"
#include "platform/process.h"

namespace app {

[[noreturn]] void Exe_Entry() {
  platform::PrepareProcess();
  platform::RunOnMainStack(main);
}

}  // namespace app

int main() { app::Exe_Entry(); }

#include "app/runtime/dialogue_code.h"

// Made by the linker when some object defines the section; null in a program without it.
extern "C" const char __start_cerchio_dialogue[] __attribute__((weak));
extern "C" const char __stop_cerchio_dialogue[] __attribute__((weak));

namespace app {

// Safe inside the fault filter: it reads two link-time constants.
bool IsDialogueCode(CodeAddress address) {
  if (__start_cerchio_dialogue == nullptr) return false;
  const auto* a = static_cast<const char*>(address);
  return a >= __start_cerchio_dialogue && a < __stop_cerchio_dialogue;
}

}  // namespace app

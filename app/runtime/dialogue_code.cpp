#include "app/runtime/dialogue_code.h"

#if defined(CERCHIO_FRAMES_FROM_EMBEDDER)
#include "platform/wasm/module_image.h"
#elif defined(__ELF__)
// Made by the linker when some object defines the section; null in a program without it.
extern "C" const char __start_cerchio_dialogue[] __attribute__((weak));
extern "C" const char __stop_cerchio_dialogue[] __attribute__((weak));
#else
// The parts named just before and just after the dialogue's hold nothing but these two labels;
// in a program without the dialogue they fall together.
#define CERCHIO_STRING(x) CERCHIO_STRING_(x)
#define CERCHIO_STRING_(x) #x
#define CERCHIO_SYMBOL(name) CERCHIO_STRING(__USER_LABEL_PREFIX__) #name
asm(".section .text$cerchio_0begin,\"xr\"\n"
    ".globl " CERCHIO_SYMBOL(__start_cerchio_dialogue) "\n"
    CERCHIO_SYMBOL(__start_cerchio_dialogue) ":\n"
    ".section .text$cerchio_2end,\"xr\"\n"
    ".globl " CERCHIO_SYMBOL(__stop_cerchio_dialogue) "\n"
    CERCHIO_SYMBOL(__stop_cerchio_dialogue) ":\n"
    ".text\n");
extern "C" const char __start_cerchio_dialogue[];
extern "C" const char __stop_cerchio_dialogue[];
#endif

namespace app {

#if defined(CERCHIO_FRAMES_FROM_EMBEDDER)
// No filter runs on WebAssembly, so the bounds are read from the module when first asked.
bool IsDialogueCode(CodeAddress address) {
  static std::uintptr_t start = 0, end = 0;
  static bool read = false;
  if (!read) {
    read = true;
    if (!platform::ExportedCodeBounds("cerchio_dialogue", start, end)) start = end = 0;
  }
  const auto a = reinterpret_cast<std::uintptr_t>(address);
  return a >= start && a < end;
}
#else
// Safe inside the fault filter: it reads two link-time constants.
bool IsDialogueCode(CodeAddress address) {
#if defined(__ELF__)
  if (__start_cerchio_dialogue == nullptr) return false;
#endif
  const auto* a = static_cast<const char*>(address);
  return a >= __start_cerchio_dialogue && a < __stop_cerchio_dialogue;
}

#endif

}  // namespace app

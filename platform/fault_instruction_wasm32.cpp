// WebAssembly has no privileged instructions and no prefetch hints; nothing reaches a filter there.
#if !defined(__wasm32__) || !defined(__EMSCRIPTEN__)
#error "platform/fault_instruction_wasm32.cpp is the WebAssembly port's, and this compiler builds for another processor or system: that target needs port files of its own (README.md, Adding a processor)"
#endif

#include "platform/fault_instruction.h"

namespace platform {

bool IsPrivilegedInstructionAt(std::uintptr_t) { return false; }

bool IsPrefetchAt(std::uintptr_t) { return false; }

}  // namespace platform

// WebAssembly's software unit delivers its trap without a return address: the module's memory
// holds none, and the handler reads the call's position off the embedder's stack instead
// (app/runtime/embedder_frames.h). No call length is ever taken off.
#if !defined(__wasm32__) || !defined(__EMSCRIPTEN__)
#error "extended/soft_trap_call_wasm32.cpp is the WebAssembly port's, and this compiler builds for another processor or system: that target needs port files of its own (README.md, Adding a processor)"
#endif

#include "extended/soft_trap_call.h"

namespace extended {

extern const int kSoftTrapCallLength = 0;

}  // namespace extended

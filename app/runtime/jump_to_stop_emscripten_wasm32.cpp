// JumpToHandleErrorFrame on WebAssembly: there is no thread context to rewrite, since a trap ends
// the module's call and reaches the embedder, which enters the stop itself through
// cerchio_wasm_trap (app/runtime/embedder_frames.cpp). Nothing ever resumes here, and the filter
// never makes room for it.
#if !defined(__wasm32__) || !defined(__EMSCRIPTEN__)
#error "app/runtime/jump_to_stop_emscripten_wasm32.cpp is the WebAssembly port's, and this compiler builds for another processor or system: that target needs port files of its own (README.md, Adding a processor)"
#endif

#include "app/runtime/take_fault.h"
#include "app/runtime/jump_to_stop.h"

namespace app {

extern const StopEntryRoom kStopEntryRoom{0, 0, 0};

extern "C" void JumpToHandleErrorFrame() { __builtin_trap(); }

}  // namespace app

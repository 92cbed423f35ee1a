// WebAssembly keeps its call stack inside the engine, out of the module's reach: there is no stack
// to reserve, and the engine itself ends a call that uses its stack up (a trap the embedder turns
// into the stop, platform/wasm/embedder.js). What the walk needs from here is where main's caller
// stands on the embedder's stack, so that every walk ends at main.
#include "platform/main_stack.h"

#include "platform/wasm/embedder.h"

namespace platform {

StackBounds MainStackBounds() { return {}; }

// Kept a routine of its own: its frame on the embedder's stack is the mark that main's caller is.
[[gnu::noinline]] void RunOnMainStack(void (*entry)()) {
  cerchio_host_mark_entry();
  entry();
  __builtin_trap();
}

}  // namespace platform

// Frames on WebAssembly: the module's memory holds no frame links, so the chain the report walks
// is made from the positions the embedder's stack lists (platform/wasm/embedder_stack.h), one
// Frame per wasm frame, in fixed storage, each linked to the next one out. The chain ends at main,
// whose caller's position is its return address, as main's frame ends the walk elsewhere. The
// return addresses are the positions of the calls plus one, inside the call, as a processor's
// lie just behind theirs. Each capture replaces the one before.
#pragma once

#include "app/runtime/backtrace.h"

namespace app {

struct EmbedderFrame {
  CodeAddress address;  // the position in the routine: the instruction it is at (a call, a trap)
  const Frame* frame;   // the routine's frame; null when the stack does not reach that far
};

// The frame of the routine that calls this one.
const Frame* CallerFrame();

// The routine `depth` frames out from the one that calls this, at the call it is making: the
// software unit's delivery is reported at its call, as the x87 reports its waiting instruction.
EmbedderFrame FrameAtDepth(int depth);

// The routine where the trap that the embedder is entering into the stop struck, at the trapping
// instruction.
EmbedderFrame TrapFrame();

// Called by the embedder after it caught a trap: enters the stop for exception `code`.
extern "C" [[noreturn]] void cerchio_wasm_trap(std::uint32_t code);

}  // namespace app

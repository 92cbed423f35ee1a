// The frames of the running code as the embedder's stack lists them: WebAssembly keeps no frame
// links in the module's memory, so a walk takes the positions the engine gives (the offset in the
// module's file of each wasm frame's current instruction), innermost first.
#pragma once

#include <cstdint>

namespace platform {

// More than a report shows (257 lines) with room for the runtime's own frames above them.
inline constexpr int kMaxEmbedderFrames = 320;

struct EmbedderFrames {
  std::uint32_t position[kMaxEmbedderFrames];
  int count = 0;
  // Whether the last position is that of the routine that called main, where a walk ends.
  bool reaches_entry = false;
};

// The stack now, without the innermost `skip` wasm frames (this routine's own is never listed).
void CaptureEmbedderFrames(int skip, EmbedderFrames& frames);

// The stack of the trap the embedder is entering into the stop.
void CaptureTrapFrames(EmbedderFrames& frames);

}  // namespace platform

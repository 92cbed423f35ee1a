/*
 * Has the embedder write frame positions straight into the caller's EmbedderFrames, then stores
 * their count and end flag.
 */
#include "platform/wasm/embedder_stack.h"

#include "platform/wasm/embedder.h"

namespace platform {

[[gnu::noinline]] void CaptureEmbedderFrames(int skip, EmbedderFrames& frames) {
  std::int32_t reached = 0;
  // The extra one drops this routine's own frame, which noinline keeps real: skip 0 starts at the
  // caller.
  frames.count = cerchio_host_frames(frames.position, kMaxEmbedderFrames, skip + 1, &reached);
  frames.reaches_entry = reached != 0;
}

void CaptureTrapFrames(EmbedderFrames& frames) {
  std::int32_t reached = 0;
  frames.count = cerchio_host_trap_frames(frames.position, kMaxEmbedderFrames, &reached);
  frames.reaches_entry = reached != 0;
}

}  // namespace platform

#include "app/runtime/embedder_frames.h"

#include <cstdint>

#include "app/runtime/take_fault.h"
#include "platform/wasm/embedder_stack.h"

namespace app {
namespace {

platform::EmbedderFrames captured;
Frame chain[platform::kMaxEmbedderFrames];

CodeAddress AsAddress(std::uint32_t position) { return reinterpret_cast<CodeAddress>(std::uintptr_t{position}); }

// chain[i] is the frame of the routine at position[i]: its return address lies in the call that
// position[i + 1] stands at, and it links to chain[i + 1], up to the last frame below the entry's.
const Frame* MakeChain() {
  const int n = captured.count;
  if (n < 2) return nullptr;
  for (int i = 0; i + 1 < n; ++i) {
    chain[i].return_address = AsAddress(captured.position[i + 1] + 1);
    chain[i].caller = i + 2 < n ? &chain[i + 1] : nullptr;
  }
  return &chain[0];
}

// The innermost routine of the capture, at the position it stands at, with the chain made from it.
EmbedderFrame Innermost() {
  const Frame* frame = MakeChain();
  return {captured.count > 0 ? AsAddress(captured.position[0]) : nullptr, frame};
}

}  // namespace

[[gnu::noinline]] const Frame* CallerFrame() {
  platform::CaptureEmbedderFrames(1, captured);
  return MakeChain();
}

[[gnu::noinline]] EmbedderFrame FrameAtDepth(int depth) {
  platform::CaptureEmbedderFrames(1 + depth, captured);
  return Innermost();
}

EmbedderFrame TrapFrame() {
  platform::CaptureTrapFrames(captured);
  return Innermost();
}

extern "C" __attribute__((export_name("cerchio_wasm_trap"))) void cerchio_wasm_trap(std::uint32_t code) {
  const EmbedderFrame at = TrapFrame();
  EnterStopForFault(code, at.address, at.frame);
}

}  // namespace app

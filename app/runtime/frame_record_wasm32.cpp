// WebAssembly keeps no frame records in memory: the chains the report walks are made from the
// embedder's stack (embedder_frames.cpp) as plain two-link records, the link to the caller first.
#if !defined(__wasm32__)
#error "app/runtime/frame_record_wasm32.cpp is the WebAssembly port's, and this compiler builds for another processor: that processor needs port files of its own (README.md, Adding a processor)"
#endif

#include <cstddef>

#include "app/runtime/frame_record.h"

namespace app {

extern const FrameRecordLayout kFrameRecord{offsetof(Frame, caller), offsetof(Frame, return_address)};

// Nothing resumes after a handler here (a trap reaches the embedder, which enters the stop).
const Frame* FrameAtFault(std::uintptr_t frame_pointer) { return reinterpret_cast<const Frame*>(frame_pointer); }

}  // namespace app

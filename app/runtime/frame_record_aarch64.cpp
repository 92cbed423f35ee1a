// On 64-bit ARM the frame-record register x29 points at the record itself: the caller's x29, then
// the saved link register.
#if !defined(__aarch64__)
#error "app/runtime/frame_record_aarch64.cpp is the 64-bit ARM port's, and this compiler builds for another processor: that processor needs port files of its own (README.md, Adding a processor)"
#endif

#include "app/runtime/frame_record.h"

namespace app {

extern const FrameRecordLayout kFrameRecord{0, 8};

const Frame* FrameAtFault(std::uintptr_t frame_pointer) { return reinterpret_cast<const Frame*>(frame_pointer); }

}  // namespace app

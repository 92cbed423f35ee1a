// On x86 the frame pointer (rbp, ebp) points at the saved frame pointer of the caller, with the
// return address the call pushed right above it.
#if !defined(__x86_64__) && !defined(__i386__)
#error "app/runtime/frame_record_x86.cpp is the x86 ports', and this compiler builds for another processor: that processor needs port files of its own (README.md, Adding a processor)"
#endif

#include "app/runtime/frame_record.h"

namespace app {

extern const FrameRecordLayout kFrameRecord{0, sizeof(void*)};

const Frame* FrameAtFault(std::uintptr_t frame_pointer) { return reinterpret_cast<const Frame*>(frame_pointer); }

}  // namespace app

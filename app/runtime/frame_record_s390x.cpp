// On s390x the record is the back chain the port's -mbackchain keeps: the first word of each
// frame holds the caller's stack pointer, and a routine saves its return address (r14) in its
// caller's register save area, 112 bytes above the caller's stack pointer (r14 of r2..r15, from
// offset 16). The frame address GCC gives inside a routine is its caller's stack pointer: from
// there the caller link is the back chain at +0, the return address the saved r14 at +112.
//
// At a fault the frame pointer r11 holds the interrupted routine's own stack pointer, one frame
// further in: its frame address is the back chain stored there.
#if !defined(__s390x__)
#error "app/runtime/frame_record_s390x.cpp is the s390x port's, and this compiler builds for another processor: that processor needs port files of its own (README.md, Adding a processor)"
#endif

#include "app/runtime/frame_record.h"

#include "platform/exception_dispatch.h"

namespace app {

extern const FrameRecordLayout kFrameRecord{0, 112};

const Frame* FrameAtFault(std::uintptr_t frame_pointer) {
  const Frame* frame = nullptr;
  if (!platform::ReadProcessMemory(frame_pointer, &frame, sizeof frame)) return nullptr;
  return frame;
}

}  // namespace app

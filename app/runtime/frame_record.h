// Where a routine's frame record lies: the link to its caller's frame and its return address, each
// at a fixed distance from the routine's frame address (what __builtin_frame_address(0) gives
// inside it). Each processor gives its own (frame_record_<processor>.cpp): on x86 and 64-bit ARM
// the record is at the frame address itself, elsewhere below it or spread over the caller's frame.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/runtime/backtrace.h"

namespace app {

struct FrameRecordLayout {
  std::ptrdiff_t caller_link;     // from the frame address, in bytes
  std::ptrdiff_t return_address;  // from the frame address, in bytes
};
extern const FrameRecordLayout kFrameRecord;

// The frame address of the routine a fault interrupted, from the frame pointer register as it was
// at the fault (the frame pointer of the interrupted context). Runs after the handler, on the
// faulting thread; reads memory, if at all, without faulting.
const Frame* FrameAtFault(std::uintptr_t frame_pointer);

}  // namespace app

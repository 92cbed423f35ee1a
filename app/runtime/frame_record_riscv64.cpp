// On 64-bit RISC-V the frame pointer s0 points at the top of the frame, where the caller's stack
// pointer was: the return address lies in the word below it and the caller's s0 in the word below
// that. A leaf routine saves no return address and puts the caller's s0 in the upper word; every
// routine the walk passes through is a caller, and keeps the whole record.
#if !defined(__riscv) || __riscv_xlen != 64
#error "app/runtime/frame_record_riscv64.cpp is the 64-bit RISC-V port's, and this compiler builds for another processor: that processor needs port files of its own (README.md, Adding a processor)"
#endif

#include "app/runtime/frame_record.h"

namespace app {

extern const FrameRecordLayout kFrameRecord{-16, -8};

const Frame* FrameAtFault(std::uintptr_t frame_pointer) { return reinterpret_cast<const Frame*>(frame_pointer); }

}  // namespace app

#include "app/runtime/take_fault.h"

#include "app/runtime/dialogue_code.h"
#include "app/runtime/fault_table.h"
#include "app/runtime/fpu.h"
#include "app/runtime/frame_record.h"
#include "app/runtime/pending_faults.h"
#include "app/runtime/run_end.h"
#include "extended/extended.h"
#include "platform/exception_dispatch.h"
#if defined(CERCHIO_FRAMES_FROM_EMBEDDER)
#include "app/runtime/embedder_frames.h"
#endif

namespace app {
namespace {

using namespace platform;

// The frame the report's walk starts from. A fault inside the runtime (the conversion of a typed
// number, say) would otherwise list the runtime's own frames and the return into the dialogue,
// which the source-position lines would then describe as the dialogue's statement. The report
// starts instead at the innermost frame on the chain whose routine is the dialogue, as for an
// error its checks raise: the routine of the fault's own frame is the one at the fault address,
// that of each caller frame the one its return address points into. A chain that never reaches
// the dialogue (a program without it) keeps the fault's frame. The search goes as deep as the
// report's walk could show, and reads frames as the walk does, because a fault may well have left
// the chain broken.
const Frame* FrameForStop(const Frame* fault_frame, CodeAddress fault_address) {
  if (fault_frame == nullptr || IsDialogueCode(fault_address)) return fault_frame;
  UntrustedFrames chain(fault_frame);
  const Frame* frame = nullptr;
  Frame links{};
  for (unsigned steps = 0; steps < kFrameWalkLimit && chain.Next(frame, links); ++steps) {
    // A caller link that does not lead up is no caller: its return address is not trusted here.
    if (reinterpret_cast<std::uintptr_t>(links.caller) <= reinterpret_cast<std::uintptr_t>(frame)) break;
    if (IsDialogueCode(links.return_address)) return links.caller;
  }
  return fault_frame;
}

}  // namespace

// Runs after the handler has returned, on the faulting thread, before the stop.
extern "C" void cerchio_take_fault(const Frame* fault_frame, FaultStop* out) {
  const int level = --ExceptLevel;
  if (ResetFPU[level] != 0) SysResetFPU();
  int here = 0;
  const StackBounds reserve = ReserveStackBounds();
  const auto here_address = reinterpret_cast<std::uintptr_t>(&here);
  if (here_address >= reserve.bottom && here_address < reserve.top) NoteRunningOnReserveStack();
  out->number = ExceptError[level];
  out->address = ExceptEIP[level];
  out->frame = FrameForStop(FrameAtFault(reinterpret_cast<std::uintptr_t>(fault_frame)), out->address);
  out->stop = HandleErrorAddrFrame;
}

void EnterStopForFault(std::uint32_t code, CodeAddress address, const Frame* frame) {
  const FaultMapping mapping = MapExceptionCode(code);
  if (mapping.reset) SysResetFPU();
  HandleErrorAddrFrame(mapping.number, address, FrameForStop(frame, address));
}

#if CERCHIO_EXTENDED_IS_SOFT
// The software unit's traps take the road of a processor's: the code of the exception, the
// number and reset of its row, and the stop from the dialogue's frame. They are raised by a call
// on the thread's own stack, not by a signal, so the stop is entered directly.
void RaiseSoftFloatingPointTrap(std::uint8_t exceptions, const void* address, const void* frame) {
#if defined(CERCHIO_FRAMES_FROM_EMBEDDER)
  // No frame links in WebAssembly's memory: the operation and its routine's frame are read off
  // the embedder's stack, past this routine and the unit's delivery.
  static_cast<void>(frame);
  const EmbedderFrame at = FrameAtDepth(2);
  const Frame* operation_frame = at.frame;
  address = at.address;
#else
  // `frame` is the delivering step's: its caller holds the operation.
  const Frame* operation_frame = get_caller_frame(static_cast<const Frame*>(frame));
#endif
  EnterStopForFault(FloatingPointTrapCode(exceptions), static_cast<CodeAddress>(address), operation_frame);
}
#endif

}  // namespace app

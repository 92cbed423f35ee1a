#include "app/runtime/fault_filter.h"

#include "app/runtime/dialogue_code.h"
#include "app/runtime/fpu.h"
#include "app/runtime/frame_record.h"
#include "app/runtime/jump_to_stop.h"
#include "app/runtime/run_end.h"
#include "extended/extended.h"
#include "platform/fault_instruction.h"

namespace app {

std::atomic<CodeAddress> ExceptEIP[kMaxPendingFaults];
std::atomic<std::uint32_t> ExceptError[kMaxPendingFaults];
std::atomic<std::uint32_t> ResetFPU[kMaxPendingFaults];
std::atomic<int> ExceptLevel{0};

namespace {

using namespace platform;

// Read by the filter, so atomic like the pending faults.
std::atomic<ThreadId> main_thread{0};
static_assert(std::atomic<ThreadId>::is_always_lock_free);

// Below this much stack the stop could not write its report, so it runs on the reserve stack.
constexpr std::uintptr_t kStopRoom = 64u << 10;
// Async-signal-safe.
bool Within(std::uintptr_t address, std::uintptr_t low, std::uintptr_t high) { return address >= low && address < high; }

// Makes the thread resume in JumpToHandleErrorFrame as though the instruction at the fault had
// called it: the fault address becomes the return address on top of the stack, placed below the
// red zone with the alignment of a routine's entry, and the frame pointer stays the fault's. A
// thread whose stack is used up resumes on the reserve stack instead, where the report has room;
// its frame pointer still leads the walk through the frames that used the stack up.
// Async-signal-safe.
bool ResumeInStop(CONTEXT& ctx, std::uint32_t code) {
  const StackBounds main_stack = MainStackBounds();
  const StackBounds reserve = ReserveStackBounds();
  const bool on_reserve = Within(ctx.stack_pointer, reserve.guard, reserve.top);
  const bool stack_used_up = code == EXCEPTION_STACK_OVERFLOW ||
                             (main_stack.top != 0 && Within(ctx.stack_pointer, main_stack.guard, main_stack.bottom + kStopRoom));
  const StopEntryRoom& room = kStopEntryRoom;
  const std::uintptr_t top = stack_used_up && !on_reserve && reserve.top != 0
                                ? reserve.top - room.argument_room
                                : (ctx.stack_pointer - room.red_zone) & ~std::uintptr_t{15};
  // Where a call leaves its return address: on the stack, or in a link register, where
  // JumpToHandleErrorFrame puts it from the recorded fault.
  const std::uintptr_t slot = top - room.return_slot;
  if (room.return_slot != 0 && !WriteProcessMemory(slot, &ctx.code_address, sizeof ctx.code_address)) return false;
  ctx.stack_pointer = slot;
  ctx.code_address = reinterpret_cast<std::uintptr_t>(&JumpToHandleErrorFrame);
  return true;
}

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
  if (Within(reinterpret_cast<std::uintptr_t>(&here), reserve.bottom, reserve.top)) NoteRunningOnReserveStack();
  out->number = ExceptError[level];
  out->address = ExceptEIP[level];
  out->frame = FrameForStop(FrameAtFault(reinterpret_cast<std::uintptr_t>(fault_frame)), out->address);
  out->stop = HandleErrorAddrFrame;
}

// Runs inside the platform's signal dispatch: it records and rewrites, nothing more. The two
// faults that resume the interrupted code itself (a prefetch, the SSE test) find its errno as it
// was: the dispatch keeps it across the handler, whose memory reads may change it.
std::int32_t syswin32_i386_exception_handler(EXCEPTION_POINTERS* info) {
  CONTEXT& ctx = *info->ContextRecord;
  if (ctx.Thread != main_thread.load()) return EXCEPTION_CONTINUE_SEARCH;
  const std::uint32_t code = info->ExceptionRecord->ExceptionCode;
  if (code == EXCEPTION_ACCESS_VIOLATION && IsPrefetchAt(ctx.code_address)) return EXCEPTION_CONTINUE_EXECUTION;
  if (code == EXCEPTION_ILLEGAL_INSTRUCTION && ctx.code_address == reinterpret_cast<std::uintptr_t>(SSETestInstruction())) {
    SSEUsable = false;
    ctx.code_address = reinterpret_cast<std::uintptr_t>(AfterSSETestInstruction());
    return EXCEPTION_CONTINUE_EXECUTION;
  }
  const FaultMapping mapping = MapExceptionCode(code);
  const int level = ExceptLevel.load();
  if (level >= kMaxPendingFaults) return EXCEPTION_CONTINUE_SEARCH;
  const auto fault_address = reinterpret_cast<CodeAddress>(ctx.code_address);
  if (!ResumeInStop(ctx, code)) return EXCEPTION_CONTINUE_SEARCH;
  ExceptEIP[level] = fault_address;
  ExceptError[level] = mapping.number;
  ResetFPU[level] = mapping.reset;
  ExceptLevel = level + 1;
  return EXCEPTION_CONTINUE_EXECUTION;
}

void RecordMainThread() { main_thread = GetCurrentThreadId(); }

#if CERCHIO_EXTENDED_IS_SOFT
// The software unit's traps take the road of a processor's: the code of the exception, the
// number and reset of its row, and the stop from the dialogue's frame. They are raised by a call
// on the thread's own stack, not by a signal, so the stop is entered directly.
void RaiseSoftFloatingPointTrap(std::uint8_t exceptions, const void* address, const void* frame) {
  const FaultMapping mapping = MapExceptionCode(FloatingPointTrapCode(exceptions));
  if (mapping.reset) SysResetFPU();
  const auto fault_address = static_cast<CodeAddress>(address);
  // `frame` is the delivering step's: its caller holds the operation.
  const Frame* operation_frame = get_caller_frame(static_cast<const Frame*>(frame));
  HandleErrorAddrFrame(mapping.number, fault_address, FrameForStop(operation_frame, fault_address));
}
#endif

void install_exception_handlers() {
  SetUnhandledExceptionFilter(syswin32_i386_exception_handler);
#if CERCHIO_EXTENDED_IS_SOFT
  extended::SetSoftTrapHandler(RaiseSoftFloatingPointTrap);
#endif
}

void remove_exception_handlers() {
  SetUnhandledExceptionFilter(nullptr);
#if CERCHIO_EXTENDED_IS_SOFT
  extended::SetSoftTrapHandler(nullptr);
#endif
}

}  // namespace app

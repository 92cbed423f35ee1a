#include "app/runtime/fault_filter.h"

#include "app/runtime/fault_table.h"
#include "app/runtime/fpu.h"
#include "app/runtime/jump_to_stop.h"
#include "app/runtime/pending_faults.h"
#include "platform/fault_instruction.h"

namespace app {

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

}  // namespace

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

}  // namespace app

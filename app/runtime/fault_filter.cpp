#include "app/runtime/fault_filter.h"

#include "app/runtime/dialogue_code.h"
#include "app/runtime/fpu.h"
#include "app/runtime/jump_to_stop.h"
#include "app/runtime/run_end.h"

namespace app {

CodeAddress ExceptEIP[kMaxPendingFaults];
std::uint8_t ExceptError[kMaxPendingFaults];
bool ResetFPU[kMaxPendingFaults];
int ExceptLevel = 0;

namespace {

using namespace platform;

ThreadId main_thread = 0;

// Below this much stack the stop could not write its report, so it runs on the reserve stack.
constexpr std::uintptr_t kStopRoom = 64u << 10;
// The bytes below the stack pointer that a routine may use without moving it.
constexpr std::uintptr_t kRedZone = 128;

bool Within(std::uintptr_t address, std::uintptr_t low, std::uintptr_t high) { return address >= low && address < high; }

// Prefetch hints (0F 18 and 0F 0D), behind any legacy or REX prefixes. The bytes are read
// through the platform so that an unreadable address is a plain no.
bool IsPrefetchAt(std::uintptr_t address) {
  constexpr int kMaxInstructionLength = 15;
  std::uint8_t byte = 0;
  int at = 0;
  auto next = [&]() { return at < kMaxInstructionLength && ReadProcessMemory(address + at++, &byte, 1); };
  for (;;) {
    if (!next()) return false;
    const bool legacy_prefix = byte == 0x26 || byte == 0x2E || byte == 0x36 || byte == 0x3E || byte == 0x64 ||
                               byte == 0x65 || byte == 0x66 || byte == 0x67 || byte == 0xF2 || byte == 0xF3;
    const bool rex_prefix = (byte & 0xF0) == 0x40;
    if (!legacy_prefix && !rex_prefix) break;
  }
  if (byte != 0x0F || !next()) return false;
  return byte == 0x18 || byte == 0x0D;
}

// Makes the thread resume in JumpToHandleErrorFrame as though the instruction at the fault had
// called it: the fault address becomes the return address on top of the stack, placed below the
// red zone with the alignment of a routine's entry, and the frame pointer stays the fault's. A
// thread whose stack is used up resumes on the reserve stack instead, where the report has room;
// its frame pointer still leads the walk through the frames that used the stack up.
bool ResumeInStop(CONTEXT& ctx, std::uint32_t code) {
  const StackBounds main_stack = MainStackBounds();
  const StackBounds reserve = ReserveStackBounds();
  const bool on_reserve = Within(ctx.Rsp, reserve.guard, reserve.top);
  const bool stack_used_up = code == EXCEPTION_STACK_OVERFLOW ||
                             (main_stack.top != 0 && Within(ctx.Rsp, main_stack.guard, main_stack.bottom + kStopRoom));
  std::uintptr_t slot;
  if (stack_used_up && !on_reserve && reserve.top != 0) {
    slot = reserve.top - sizeof(std::uintptr_t);
  } else {
    slot = ((ctx.Rsp - kRedZone) & ~std::uintptr_t{15}) - sizeof(std::uintptr_t);
  }
  if (!WriteProcessMemory(slot, &ctx.Rip, sizeof ctx.Rip)) return false;
  ctx.Rsp = slot;
  ctx.Rip = reinterpret_cast<std::uintptr_t>(&JumpToHandleErrorFrame);
  return true;
}

// The frame the report's walk starts from. A fault inside the runtime (the conversion of a typed
// number, say) would otherwise list the runtime's own frames and the return into the dialogue,
// which the source-position lines would then describe as the dialogue's statement. The report
// starts instead at the innermost frame on the chain whose routine is the dialogue, as for an
// error its checks raise: the routine of the fault's own frame is the one at the fault address,
// that of each caller frame the one its return address points into. A chain that never reaches
// the dialogue (a program without it) keeps the fault's frame. Frames are read through the
// platform, because a fault may well have left the chain broken.
const Frame* FrameForStop(const Frame* fault_frame, CodeAddress fault_address) {
  const Frame* frame = fault_frame;
  CodeAddress code = fault_address;
  for (int steps = 0; frame != nullptr && steps <= 256; ++steps) {
    if (IsDialogueCode(code)) return frame;
    Frame links{};
    if (!ReadProcessMemory(reinterpret_cast<std::uintptr_t>(frame), &links, sizeof links)) break;
    if (reinterpret_cast<std::uintptr_t>(links.caller) <= reinterpret_cast<std::uintptr_t>(frame)) break;
    code = links.return_address;
    frame = links.caller;
  }
  return fault_frame;
}

}  // namespace

extern "C" void cerchio_take_fault(const Frame* fault_frame, FaultStop* out) {
  const int level = --ExceptLevel;
  if (ResetFPU[level]) SysResetFPU();
  int here = 0;
  const StackBounds reserve = ReserveStackBounds();
  if (Within(reinterpret_cast<std::uintptr_t>(&here), reserve.bottom, reserve.top)) NoteRunningOnReserveStack();
  out->number = ExceptError[level];
  out->address = ExceptEIP[level];
  out->frame = FrameForStop(fault_frame, ExceptEIP[level]);
  out->stop = HandleErrorAddrFrame;
}

FaultMapping MapExceptionCode(std::uint32_t code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return {216, true};
    case EXCEPTION_ILLEGAL_INSTRUCTION: return {216, true};
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED: return {201, false};
    case EXCEPTION_FLT_DENORMAL_OPERAND: return {206, true};
    case EXCEPTION_FLT_DIVIDE_BY_ZERO: return {200, true};
    case EXCEPTION_FLT_INEXACT_RESULT: return {207, true};
    case EXCEPTION_FLT_INVALID_OPERATION: return {207, true};
    case EXCEPTION_FLT_OVERFLOW: return {205, true};
    case EXCEPTION_FLT_STACK_CHECK: return {207, true};
    case EXCEPTION_FLT_UNDERFLOW: return {206, true};
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return {200, true};
    case EXCEPTION_INT_OVERFLOW: return {215, false};
    case EXCEPTION_PRIV_INSTRUCTION: return {218, false};
    case EXCEPTION_STACK_OVERFLOW: return {202, false};
    case CONTROL_C_EXIT: return {217, true};
    default: return {static_cast<std::uint8_t>(code >= 0xC0000000u ? 217 : 255), true};
  }
}

// Runs inside the platform's signal dispatch: it records and rewrites, nothing more.
std::int32_t syswin32_i386_exception_handler(EXCEPTION_POINTERS* info) {
  CONTEXT& ctx = *info->ContextRecord;
  if (ctx.Thread != main_thread) return EXCEPTION_CONTINUE_SEARCH;
  const std::uint32_t code = info->ExceptionRecord->ExceptionCode;
  if (code == EXCEPTION_ACCESS_VIOLATION && IsPrefetchAt(ctx.Rip)) return EXCEPTION_CONTINUE_EXECUTION;
  if (code == EXCEPTION_ILLEGAL_INSTRUCTION && ctx.Rip == reinterpret_cast<std::uintptr_t>(SSETestInstruction())) {
    SSEUsable = false;
    ctx.Rip = reinterpret_cast<std::uintptr_t>(AfterSSETestInstruction());
    return EXCEPTION_CONTINUE_EXECUTION;
  }
  const FaultMapping mapping = MapExceptionCode(code);
  if (ExceptLevel >= kMaxPendingFaults) return EXCEPTION_CONTINUE_SEARCH;
  const auto fault_address = reinterpret_cast<CodeAddress>(ctx.Rip);
  if (!ResumeInStop(ctx, code)) return EXCEPTION_CONTINUE_SEARCH;
  ExceptEIP[ExceptLevel] = fault_address;
  ExceptError[ExceptLevel] = mapping.number;
  ResetFPU[ExceptLevel] = mapping.reset;
  ++ExceptLevel;
  return EXCEPTION_CONTINUE_EXECUTION;
}

void RecordMainThread() { main_thread = GetCurrentThreadId(); }

void install_exception_handlers() { SetUnhandledExceptionFilter(syswin32_i386_exception_handler); }

void remove_exception_handlers() { SetUnhandledExceptionFilter(nullptr); }

}  // namespace app

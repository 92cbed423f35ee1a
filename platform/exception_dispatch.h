// Processor faults delivered to one process-wide filter, in the terms of Windows' exception
// dispatch on every system: an exception code, a record of the fault and a thread context the
// filter may rewrite before the thread resumes. On Linux the signal dispatch translates a fault
// signal into these terms. What the filter may do is stated in app/runtime/fault_filter.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/main_stack.h"

namespace platform {

inline constexpr std::uint32_t EXCEPTION_ACCESS_VIOLATION = 0xC0000005;
inline constexpr std::uint32_t EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001D;
inline constexpr std::uint32_t EXCEPTION_ARRAY_BOUNDS_EXCEEDED = 0xC000008C;
inline constexpr std::uint32_t EXCEPTION_FLT_DENORMAL_OPERAND = 0xC000008D;
inline constexpr std::uint32_t EXCEPTION_FLT_DIVIDE_BY_ZERO = 0xC000008E;
inline constexpr std::uint32_t EXCEPTION_FLT_INEXACT_RESULT = 0xC000008F;
inline constexpr std::uint32_t EXCEPTION_FLT_INVALID_OPERATION = 0xC0000090;
inline constexpr std::uint32_t EXCEPTION_FLT_OVERFLOW = 0xC0000091;
inline constexpr std::uint32_t EXCEPTION_FLT_STACK_CHECK = 0xC0000092;
inline constexpr std::uint32_t EXCEPTION_FLT_UNDERFLOW = 0xC0000093;
inline constexpr std::uint32_t EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094;
inline constexpr std::uint32_t EXCEPTION_INT_OVERFLOW = 0xC0000095;
inline constexpr std::uint32_t EXCEPTION_PRIV_INSTRUCTION = 0xC0000096;
inline constexpr std::uint32_t EXCEPTION_STACK_OVERFLOW = 0xC00000FD;
inline constexpr std::uint32_t CONTROL_C_EXIT = 0xC000013A;

// What a filter tells the dispatch to do with the fault.
inline constexpr std::int32_t EXCEPTION_CONTINUE_EXECUTION = -1;  // resume with the context as left
inline constexpr std::int32_t EXCEPTION_CONTINUE_SEARCH = 0;      // the platform's default: the process dies

// 32 bits on every system (a kernel thread id, a stack selector): the filter reads the recorded
// one with a single plain load. On i686 a 64-bit atomic would be loaded through the x87 (fild,
// fistp), which a pending floating-point exception would stop.
using ThreadId = std::int32_t;

struct EXCEPTION_RECORD {
  std::uint32_t ExceptionCode;
  std::uintptr_t FaultAddress;  // the data address of an access fault, else 0
};

// The registers a filter sees and may change; all others resume as they were at the fault. Each
// port reads them from its processor's own and writes them back.
struct CONTEXT {
  std::uintptr_t code_address;   // of the instruction that faulted, or where the thread resumes
  std::uintptr_t stack_pointer;
  std::uintptr_t frame_pointer;  // the frame record the walk starts from
  // Which thread faulted, as GetCurrentThreadId names it: on Linux the thread's own id; on
  // Windows the stack-segment selector, which every thread of the process shares, so there the
  // filter's test of the thread admits a fault of any thread.
  ThreadId Thread;
};

struct EXCEPTION_POINTERS {
  EXCEPTION_RECORD* ExceptionRecord;
  CONTEXT* ContextRecord;
};

// Runs on the faulting thread inside a signal handler: it may only record and rewrite.
using TOP_LEVEL_EXCEPTION_FILTER = std::int32_t (*)(EXCEPTION_POINTERS* info);

// Registers `filter` for every processor fault and returns the previous one; a null filter puts
// back the actions the fault signals had before the first registration. The first registration
// also sets up the stack the dispatch runs on and the reserve stack below. Not for the handler.
TOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(TOP_LEVEL_EXCEPTION_FILTER filter);

// Async-signal-safe.
ThreadId GetCurrentThreadId();

// Copies between our own memory and a buffer without ever faulting: false when any byte of the
// range is not accessible. Async-signal-safe; they may change errno.
bool ReadProcessMemory(std::uintptr_t address, void* buffer, std::size_t size);
bool WriteProcessMemory(std::uintptr_t address, const void* buffer, std::size_t size);

// A stack kept free for the stop after a fault that left the faulting stack without room; all
// zero before the first registration. Async-signal-safe.
StackBounds ReserveStackBounds();

// Tells the address sanitizer, where present, that the thread now runs on the reserve stack, so
// that it does not take the frames there for strays. Nothing to do in other builds.
void NoteRunningOnReserveStack();

}  // namespace platform

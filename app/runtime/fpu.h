// The floating-point mode the whole run computes in: 64-bit significands rounded to nearest,
// with invalid operations, division by zero and overflow trapping.
#pragma once

#include <atomic>
#include <cstdint>

#include "extended/fpu_fields.h"

namespace app {

// The exceptions that trap; the others are masked, and give the unit's default result.
inline constexpr std::uint8_t kTrappingExceptions = extended::kFpuInvalid | extended::kFpuZeroDivide | extended::kFpuOverflow;
inline constexpr std::uint8_t kMaskedExceptions = extended::kFpuAllExceptions & ~kTrappingExceptions;

inline constexpr std::uint16_t Default8087CW = extended::X87ControlWord(
    kMaskedExceptions, extended::X87Precision::k64Bits, extended::Rounding::kNearest, extended::kX87InfinityControl);
inline constexpr std::uint32_t MXCSR = extended::Mxcsr(kMaskedExceptions, extended::Rounding::kNearest);

// Infinity control 0x1000, 64-bit precision 0x0300, and the masks of denormal operand (0x02),
// underflow (0x10) and inexact result (0x20).
static_assert(Default8087CW == 0x1332);
// The same three masks, seven bits up (0x0100, 0x0800, 0x1000), and rounding to nearest.
static_assert(MXCSR == 0x1900);

// Whether the MXCSR register may be loaded; decided by the start-up's SSE test. The fault filter
// clears it from inside the signal handler, hence lock-free atomic.
extern std::atomic<bool> SSEUsable;

// Empties the x87 unit, discarding pending exceptions, and loads Default8087CW; then MXCSR
// where SSE is usable. SysInitFPU sets the mode up; SysResetFPU is what the stop runs after a
// fault; on this processor the two are one operation.
void SysInitFPU();
void SysResetFPU();

// Runs one SSE instruction; if the processor refuses it, the fault filter clears SSEUsable and
// resumes right after it. Needs the filter in place.
void TestSSE();

// The start-up's floating-point part, in its order: the x87 word alone, the SSE test, then the
// whole mode.
void InitFPUMode();

// The code address of the SSE test instruction and of the instruction after it. Both
// async-signal-safe.
const void* SSETestInstruction();
const void* AfterSSETestInstruction();

}  // namespace app

// The floating-point mode the whole run computes in: 64-bit significands rounded to nearest,
// with invalid operations, division by zero and overflow trapping.
#pragma once

#include <cstdint>

namespace app {

inline constexpr std::uint16_t Default8087CW = 0x1332;
inline constexpr std::uint32_t MXCSR = 0x1900;

// Whether the MXCSR register may be loaded; decided by the start-up's SSE test.
extern bool SSEUsable;

// Empties the x87 unit, discarding pending exceptions, and loads Default8087CW; then MXCSR
// where SSE is usable.
void SysInitFPU();
void SysResetFPU();

// Runs one SSE instruction; if the processor refuses it, the fault filter clears SSEUsable and
// resumes right after it. Needs the filter in place.
void TestSSE();

// The start-up's floating-point part, in its order: the x87 word alone, the SSE test, then the
// whole mode.
void InitFPUMode();

// The code address of the SSE test instruction and of the instruction after it.
const void* SSETestInstruction();
const void* AfterSSETestInstruction();

}  // namespace app

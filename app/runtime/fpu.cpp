#include "app/runtime/fpu.h"

#include <cpuid.h>

namespace app {

bool SSEUsable = false;

// The test is its own small routine so that its instruction has one fixed address the filter
// can recognise and step over.
asm(R"(
  .text
  .p2align 4
  .type cerchio_sse_test, @function
cerchio_sse_test:
  .cfi_startproc
cerchio_sse_test_instruction:
  movaps %xmm0, %xmm0
cerchio_after_sse_test_instruction:
  ret
  .cfi_endproc
  .size cerchio_sse_test, .-cerchio_sse_test
)");

extern "C" void cerchio_sse_test();
extern "C" const char cerchio_sse_test_instruction[];
extern "C" const char cerchio_after_sse_test_instruction[];

const void* SSETestInstruction() { return cerchio_sse_test_instruction; }
const void* AfterSSETestInstruction() { return cerchio_after_sse_test_instruction; }

void SysInitFPU() {
  const std::uint16_t cw = Default8087CW;
  asm volatile("fninit\n\tfldcw %0\n\tfwait" : : "m"(cw));
  if (SSEUsable) {
    const std::uint32_t csr = MXCSR;
    asm volatile("ldmxcsr %0" : : "m"(csr));
  }
}

void SysResetFPU() { SysInitFPU(); }

void TestSSE() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  constexpr unsigned kCpuidSSE = 1u << 25;
  SSEUsable = __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (edx & kCpuidSSE) != 0;
  if (SSEUsable) cerchio_sse_test();
}

void InitFPUMode() {
  SSEUsable = false;
  SysResetFPU();
  SysInitFPU();
  TestSSE();
  SysResetFPU();
  SysInitFPU();
}

}  // namespace app

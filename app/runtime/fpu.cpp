#include "app/runtime/fpu.h"

#include "extended/extended.h"

#if CERCHIO_HAS_X87
#include <cpuid.h>
#endif

namespace app {

std::atomic<bool> SSEUsable{false};

#if CERCHIO_HAS_X87

// The test is its own small routine so that its instruction has one fixed address the filter
// can recognise and step over. Symbol names and the function directives differ between the ELF
// and the PE object formats.
#define CERCHIO_STRING(x) CERCHIO_STRING_(x)
#define CERCHIO_STRING_(x) #x
#define CERCHIO_SYMBOL(name) CERCHIO_STRING(__USER_LABEL_PREFIX__) #name
#if defined(__ELF__)
#define CERCHIO_FUNCTION_BEGIN(name) ".type " name ", @function\n"
#define CERCHIO_FUNCTION_END(name) ".size " name ", .-" name "\n"
#else
#define CERCHIO_FUNCTION_BEGIN(name) ".def " name "; .scl 3; .type 32; .endef\n"
#define CERCHIO_FUNCTION_END(name) ""
#endif

asm(".text\n"
    ".p2align 4\n"
    CERCHIO_FUNCTION_BEGIN(CERCHIO_SYMBOL(cerchio_sse_test))
    CERCHIO_SYMBOL(cerchio_sse_test) ":\n"
    CERCHIO_SYMBOL(cerchio_sse_test_instruction) ":\n"
    "  movaps %xmm0, %xmm0\n"
    CERCHIO_SYMBOL(cerchio_after_sse_test_instruction) ":\n"
    "  ret\n"
    CERCHIO_FUNCTION_END(CERCHIO_SYMBOL(cerchio_sse_test)));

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

#else

// Without an x87 the extended arithmetic runs on the software unit, which takes the control word's
// exception masks: the exceptions whose mask bit is clear trap. There is no SSE to test.
void SysInitFPU() { extended::SoftFpuInit(extended::UnmaskedIn(Default8087CW)); }

void SysResetFPU() { SysInitFPU(); }

void TestSSE() { SSEUsable = false; }

const void* SSETestInstruction() { return nullptr; }
const void* AfterSSETestInstruction() { return nullptr; }

#endif

// Why both routines, and twice. The start-up runs the reset as well as the set-up so that the
// mode the run starts in is, by construction, the mode a reset after a fault restores, however
// the two may differ on another processor. The first pair runs while SSEUsable is still false and
// loads the x87 word alone: MXCSR may be loaded only once the SSE test has shown that the
// processor takes it. The second pair, after the test, loads the whole mode.
void InitFPUMode() {
  SSEUsable = false;
  SysResetFPU();
  SysInitFPU();
  TestSSE();
  SysResetFPU();
  SysInitFPU();
}

}  // namespace app

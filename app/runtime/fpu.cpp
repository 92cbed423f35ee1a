#include "app/runtime/fpu.h"

#include <cpuid.h>

namespace app {

bool SSEUsable = false;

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

void InitFPUMode() {
  SSEUsable = false;
  SysResetFPU();
  SysInitFPU();
  TestSSE();
  SysResetFPU();
  SysInitFPU();
}

}  // namespace app

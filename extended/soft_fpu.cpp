#include "extended/soft_fpu.h"

#include "extended/soft_trap_call.h"

namespace extended {

SoftFpuState soft_fpu;

namespace {
SoftTrapHandler trap_handler = nullptr;
}  // namespace

void SetSoftTrapHandler(SoftTrapHandler handler) { trap_handler = handler; }

void SoftFpuInit(std::uint8_t unmasked) {
  soft_fpu.status = 0;
  soft_fpu.unmasked = unmasked;
}

// Kept out of line and called from the operation's own code, so that its return address lies in
// that code: the call is the operation's waiting step, and the address the handler gets is that
// of the call instruction itself, as the x87 reports the waiting instruction's.
[[gnu::noinline]] void SoftFpuDeliver() {
  const std::uint8_t pending = soft_fpu.status & soft_fpu.unmasked;
  if (pending == 0 || trap_handler == nullptr) return;
#if defined(CERCHIO_FRAMES_FROM_EMBEDDER)
  // WebAssembly keeps no return addresses or frame links in memory: the handler reads both off
  // the embedder's stack, where this routine's caller is two frames out from it.
  trap_handler(pending, nullptr, nullptr);
#else
  const auto* return_address = static_cast<const char*>(__builtin_return_address(0));
  trap_handler(pending, return_address - kSoftTrapCallLength, __builtin_frame_address(0));
  // Not a jump at the end: the frame handed over must stay this routine's while the handler runs.
  asm volatile("" : : : "memory");
#endif
}

}  // namespace extended

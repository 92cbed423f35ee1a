// The interrupted thread's registers on 64-bit ARM: pc, sp and the frame-record register x29.
// There is no x87, and the software extended type raises its traps by a call, not a signal.
#if !defined(__aarch64__)
#error "platform/linux/signal_context_linux_aarch64.cpp is the 64-bit ARM port's, and this compiler builds for another processor: that processor needs port files of its own (README.md, Adding a processor)"
#endif

#include "platform/linux/signal_context.h"

namespace platform {

CONTEXT ReadContext(const ucontext_t* uc, ThreadId thread) {
  return {uc->uc_mcontext.pc, uc->uc_mcontext.sp, uc->uc_mcontext.regs[29], thread};
}

void WriteContext(ucontext_t* uc, const CONTEXT& ctx) {
  uc->uc_mcontext.pc = ctx.code_address;
  uc->uc_mcontext.sp = ctx.stack_pointer;
  uc->uc_mcontext.regs[29] = ctx.frame_pointer;
}

unsigned FloatingPointStatus(const ucontext_t*) { return 0; }

}  // namespace platform

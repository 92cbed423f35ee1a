// The interrupted thread's registers on 64-bit RISC-V: pc, sp and the frame pointer s0 (x8).
// There is no x87, and the software extended type raises its traps by a call, not a signal.
#if !defined(__riscv) || __riscv_xlen != 64
#error "platform/linux/signal_context_linux_riscv64.cpp is the 64-bit RISC-V port's, and this compiler builds for another processor: that processor needs port files of its own (README.md, Adding a processor)"
#endif

#include "platform/linux/signal_context.h"

namespace platform {

CONTEXT ReadContext(const ucontext_t* uc, ThreadId thread) {
  const unsigned long* regs = uc->uc_mcontext.__gregs;
  return {regs[REG_PC], regs[REG_SP], regs[REG_S0], thread};
}

void WriteContext(ucontext_t* uc, const CONTEXT& ctx) {
  unsigned long* regs = uc->uc_mcontext.__gregs;
  regs[REG_PC] = ctx.code_address;
  regs[REG_SP] = ctx.stack_pointer;
  regs[REG_S0] = ctx.frame_pointer;
}

unsigned FloatingPointStatus(const ucontext_t*) { return 0; }

}  // namespace platform

// The interrupted thread's registers on x86-64: rip, rsp and rbp, and the x87 status word.
#if !defined(__x86_64__)
#error "platform/linux/signal_context_linux_x86_64.cpp is the x86-64 port's, and this compiler builds for another processor: that processor needs port files of its own (README.md, Adding a processor)"
#endif

#include "platform/linux/signal_context.h"

#include <cstdint>

namespace platform {

CONTEXT ReadContext(const ucontext_t* uc, ThreadId thread) {
  const greg_t* regs = uc->uc_mcontext.gregs;
  // greg_t is signed, and the braces refuse a narrowing conversion, so each register is cast to
  // the unsigned address type.
  return {static_cast<std::uintptr_t>(regs[REG_RIP]), static_cast<std::uintptr_t>(regs[REG_RSP]),
          static_cast<std::uintptr_t>(regs[REG_RBP]), thread};
}

void WriteContext(ucontext_t* uc, const CONTEXT& ctx) {
  greg_t* regs = uc->uc_mcontext.gregs;
  // This changes only the saved copy in the signal frame; the kernel loads it when the handler
  // returns.
  regs[REG_RIP] = static_cast<greg_t>(ctx.code_address);
  regs[REG_RSP] = static_cast<greg_t>(ctx.stack_pointer);
  regs[REG_RBP] = static_cast<greg_t>(ctx.frame_pointer);
}

unsigned FloatingPointStatus(const ucontext_t* uc) {
  // The pointer is null when no floating-point state was saved; 0 then fails the signal table's
  // x87 rules, so FPE_FLTUND becomes a plain underflow.
  return uc->uc_mcontext.fpregs != nullptr ? uc->uc_mcontext.fpregs->swd : 0;
}

}  // namespace platform

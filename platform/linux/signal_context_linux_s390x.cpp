// The interrupted thread's registers on s390x: the address of the program status word, the stack
// pointer r15 and the frame pointer r11. There is no x87, and the software extended type raises
// its traps by a call, not a signal.
#if !defined(__s390x__)
#error "platform/linux/signal_context_linux_s390x.cpp is the s390x port's, and this compiler builds for another processor: that processor needs port files of its own (README.md, Adding a processor)"
#endif

#include "platform/linux/signal_context.h"

namespace platform {

CONTEXT ReadContext(const ucontext_t* uc, ThreadId thread) {
  return {uc->uc_mcontext.psw.addr, uc->uc_mcontext.gregs[15], uc->uc_mcontext.gregs[11], thread};
}

void WriteContext(ucontext_t* uc, const CONTEXT& ctx) {
  uc->uc_mcontext.psw.addr = ctx.code_address;
  uc->uc_mcontext.gregs[15] = ctx.stack_pointer;
  uc->uc_mcontext.gregs[11] = ctx.frame_pointer;
}

unsigned FloatingPointStatus(const ucontext_t*) { return 0; }

}  // namespace platform

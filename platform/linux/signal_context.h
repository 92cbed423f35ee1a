// The registers of an interrupted thread, between the signal frame of each processor and the
// CONTEXT the filter sees: the code address, the stack pointer and the frame pointer (rip, rsp and
// rbp on x86-64; pc, sp and the frame-record register x29 on 64-bit ARM).
#pragma once

#include <ucontext.h>

#include <cstdint>

#include "platform/exception_dispatch.h"

namespace platform {

inline CONTEXT ReadContext(const ucontext_t* uc, ThreadId thread) {
#if defined(__x86_64__)
  const greg_t* regs = uc->uc_mcontext.gregs;
  return {static_cast<std::uintptr_t>(regs[REG_RIP]), static_cast<std::uintptr_t>(regs[REG_RSP]),
          static_cast<std::uintptr_t>(regs[REG_RBP]), thread};
#elif defined(__aarch64__)
  return {uc->uc_mcontext.pc, uc->uc_mcontext.sp, uc->uc_mcontext.regs[29], thread};
#endif
}

// Every register but the three resumes as it was at the fault.
inline void WriteContext(ucontext_t* uc, const CONTEXT& ctx) {
#if defined(__x86_64__)
  greg_t* regs = uc->uc_mcontext.gregs;
  regs[REG_RIP] = static_cast<greg_t>(ctx.Rip);
  regs[REG_RSP] = static_cast<greg_t>(ctx.Rsp);
  regs[REG_RBP] = static_cast<greg_t>(ctx.Rbp);
#elif defined(__aarch64__)
  uc->uc_mcontext.pc = ctx.Rip;
  uc->uc_mcontext.sp = ctx.Rsp;
  uc->uc_mcontext.regs[29] = ctx.Rbp;
#endif
}

// The x87 status word at the fault, which tells apart floating-point faults that the signal
// reports alike. A processor without an x87 raises no floating-point trap at all: 0 there.
inline unsigned FloatingPointStatus(const ucontext_t* uc) {
#if defined(__x86_64__)
  return uc->uc_mcontext.fpregs != nullptr ? uc->uc_mcontext.fpregs->swd : 0;
#else
  (void)uc;
  return 0;
#endif
}

}  // namespace platform

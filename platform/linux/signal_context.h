// The registers of an interrupted thread, as the signal frame of each processor holds them: the
// code address, the stack pointer and the frame pointer (rip, rsp and rbp on x86-64; pc, sp and
// the frame-record register x29 on 64-bit ARM).
#pragma once

#include <ucontext.h>

#include <cstdint>

namespace platform {

struct SavedRegisters {
  std::uintptr_t pc;
  std::uintptr_t sp;
  std::uintptr_t fp;
};

inline SavedRegisters ReadRegisters(const ucontext_t* uc) {
#if defined(__x86_64__)
  const greg_t* regs = uc->uc_mcontext.gregs;
  return {static_cast<std::uintptr_t>(regs[REG_RIP]), static_cast<std::uintptr_t>(regs[REG_RSP]),
          static_cast<std::uintptr_t>(regs[REG_RBP])};
#elif defined(__aarch64__)
  return {uc->uc_mcontext.pc, uc->uc_mcontext.sp, uc->uc_mcontext.regs[29]};
#endif
}

inline void WriteRegisters(ucontext_t* uc, const SavedRegisters& r) {
#if defined(__x86_64__)
  greg_t* regs = uc->uc_mcontext.gregs;
  regs[REG_RIP] = static_cast<greg_t>(r.pc);
  regs[REG_RSP] = static_cast<greg_t>(r.sp);
  regs[REG_RBP] = static_cast<greg_t>(r.fp);
#elif defined(__aarch64__)
  uc->uc_mcontext.pc = r.pc;
  uc->uc_mcontext.sp = r.sp;
  uc->uc_mcontext.regs[29] = r.fp;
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

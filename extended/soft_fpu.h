// The software unit's state, the counterpart of the x87's status and control words for
// SoftExtended arithmetic: the sticky exception flags and the set of exceptions that trap. As on
// the x87, an operation that raises an unmasked exception does not stop at once: the exception
// stays pending and is delivered when the next operation is about to start (the x87's next
// waiting instruction), so it surfaces at the same point of the program.
#pragma once

#include <cstdint>

#include "extended/soft_extended.h"

namespace extended {

struct SoftFpuState {
  std::uint8_t status = 0;    // FpuException bits raised since the last clear
  std::uint8_t unmasked = 0;  // FpuException bits that trap; none after start, as the x87 after fninit
};

extern SoftFpuState soft_fpu;

// Receives a pending exception: the flags that trap, the code address of the operation that
// delivers them, and the frame of the delivering step, whose caller is the routine that holds the
// operation (how frames link is the handler's to know, processor by processor). Installed by the program's
// floating-point mode; it does not return. Without one, pending exceptions stay pending.
using SoftTrapHandler = void (*)(std::uint8_t exceptions, const void* address, const void* frame);
void SetSoftTrapHandler(SoftTrapHandler handler);

// fninit with a control word's mask bits: flags cleared, nothing pending, `unmasked` trapping.
void SoftFpuInit(std::uint8_t unmasked);

// The waiting step before every operation: delivers a pending exception, if any.
void SoftFpuDeliver();
[[gnu::always_inline]] inline void SoftFpuWait() {
  if ((soft_fpu.status & soft_fpu.unmasked) != 0) [[unlikely]] SoftFpuDeliver();
}

// Loading a double variable is a waiting step, made as a call of its own before the load, so that
// a pending exception is reported at the first instruction of the statement that reads the
// variable, where the x87 reports it.
[[gnu::always_inline]] inline SoftExtended SoftLoadDouble(const volatile double& variable) {
  SoftFpuDeliver();
  return soft_from_double(variable, soft_fpu.status);
}

// Storing into a double variable, as fst does with the unit's mask: a value that raises a trapping
// exception (beyond the double's range, with overflow unmasked) is not stored, the variable keeps
// its value, and the exception stays pending for the next operation.
inline void SoftStoreDouble(volatile double& variable, SoftExtended x) {
  SoftFpuWait();
  std::uint8_t flags = 0;
  const double d = soft_to_double(x, flags);
  soft_fpu.status |= flags;
  if ((flags & soft_fpu.unmasked) == 0) variable = d;
}

}  // namespace extended

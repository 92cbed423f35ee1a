// The fault program's s390x part: the faults of its instructions (the software unit's exceptions
// and the mode are in soft_unit_faults.cpp). The "a" constraints keep r0 out, which as a base
// register means none.
#if !defined(__s390x__)
#error "tests/faults/fault_program_s390x.cpp is the s390x port's, and this compiler builds for another processor"
#endif

#include <cstdint>

#include "tests/faults/fault_program_port.h"

namespace fault_program {
namespace {

[[gnu::noinline]] void CallNothing() { asm volatile(""); }

// A leaf routine keeps its return address in r14 and its caller's registers in floating-point
// registers, and may allocate no frame: after a call it saves them in the register save area and
// has a frame with its back chain, as every caller does.
inline void KeepFrameRecord() {
  CallNothing();
  KeepOwnFrame();
}

}  // namespace

void ReadNullPointer() {
  KeepFrameRecord();
  std::uintptr_t value;
  asm volatile("lg %0, 0(%1)" : "=r"(value) : "a"(std::uintptr_t{0}) : "memory");
}

namespace {

// A fixed-point divide exception: 1 in the even/odd register pair r0:r1, divided by zero.
[[gnu::noinline]] void DivideByZero() {
  KeepFrameRecord();
  asm volatile("lghi %%r1, 1\n\tlghi %%r2, 0\n\tdsgr %%r0, %%r2" : : : "r0", "r1", "r2");
}

[[gnu::noinline]] void WriteNullPointer() {
  KeepFrameRecord();
  asm volatile("stg %0, 0(%1)" : : "r"(std::uintptr_t{1}), "a"(std::uintptr_t{0}) : "memory");
}

// Operation code 0 is no instruction.
[[gnu::noinline]] void ExecuteIllegalInstruction() {
  KeepFrameRecord();
  asm volatile(".short 0");
}

}  // namespace

// The integer divide by zero, which traps here as on x86.
void (*const kFaultUnlikeTheWalks)() = DivideByZero;

std::span<const Fault> ProcessorFaults() {
  static constexpr Fault kFaults[] = {
      {'s', WriteNullPointer},
      {'d', DivideByZero},
      {'i', ExecuteIllegalInstruction},
  };
  return kFaults;
}

}  // namespace fault_program

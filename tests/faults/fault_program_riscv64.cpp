// The fault program's 64-bit RISC-V part: the faults of its instructions (the software unit's
// exceptions and the mode are in soft_unit_faults.cpp).
#if !defined(__riscv) || __riscv_xlen != 64
#error "tests/faults/fault_program_riscv64.cpp is the 64-bit RISC-V port's, and this compiler builds for another processor"
#endif

#include <cstdint>

#include "tests/faults/fault_program_port.h"

namespace fault_program {
namespace {

// A leaf routine saves no return address, and its caller's frame pointer in the word where the
// return address would be: with ra taken as used, the routine keeps the whole frame record.
inline void KeepFrameRecord() {
  KeepOwnFrame();
  asm volatile("" : : : "ra");
}

}  // namespace

void ReadNullPointer() {
  KeepFrameRecord();
  std::uintptr_t value;
  asm volatile("ld %0, 0(%1)" : "=r"(value) : "r"(std::uintptr_t{0}) : "memory");
}

namespace {

// RISC-V's integer division by zero gives all ones and raises nothing: this returns normally.
[[gnu::noinline]] void DivideByZero() {
  KeepFrameRecord();
  std::uint32_t quotient;
  asm volatile("divw %0, %1, zero" : "=r"(quotient) : "r"(1u));
}

[[gnu::noinline]] void WriteNullPointer() {
  KeepFrameRecord();
  asm volatile("sd %0, 0(%1)" : : "r"(std::uintptr_t{1}), "r"(std::uintptr_t{0}) : "memory");
}

// unimp: a write of the read-only cycle counter, which no processor allows.
[[gnu::noinline]] void ExecuteIllegalInstruction() {
  KeepFrameRecord();
  asm volatile("unimp");
}

}  // namespace

// A null read: the integer divide raises nothing here.
void (*const kFaultUnlikeTheWalks)() = ReadNullPointer;

std::span<const Fault> ProcessorFaults() {
  static constexpr Fault kFaults[] = {
      {'s', WriteNullPointer},
      {'d', DivideByZero},
      {'i', ExecuteIllegalInstruction},
  };
  return kFaults;
}

}  // namespace fault_program

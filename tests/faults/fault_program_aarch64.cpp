// The fault program's 64-bit ARM part: the faults of its instructions (the software unit's
// exceptions and the mode are in soft_unit_faults.cpp).
#if !defined(__aarch64__)
#error "tests/faults/fault_program_aarch64.cpp is the 64-bit ARM port's, and this compiler builds for another processor"
#endif

#include <cstdint>

#include "tests/faults/fault_program_port.h"

namespace fault_program {

void ReadNullPointer() {
  KeepOwnFrame();
  std::uintptr_t value;
  asm volatile("ldr %0, [%1]" : "=r"(value) : "r"(std::uintptr_t{0}) : "memory");
}

namespace {

// 64-bit ARM's integer division by zero gives 0 and raises nothing: this returns normally.
[[gnu::noinline]] void DivideByZero() {
  KeepOwnFrame();
  std::uint32_t quotient;
  asm volatile("sdiv %w0, %w1, wzr" : "=r"(quotient) : "r"(1u));
}

[[gnu::noinline]] void WriteNullPointer() {
  KeepOwnFrame();
  asm volatile("str %0, [%1]" : : "r"(std::uintptr_t{1}), "r"(std::uintptr_t{0}) : "memory");
}

[[gnu::noinline]] void ExecuteIllegalInstruction() {
  KeepOwnFrame();
  asm volatile("udf #0");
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

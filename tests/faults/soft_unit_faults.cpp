#include "tests/faults/soft_unit_faults.h"

#include <cstdint>

#include "extended/extended.h"
#include "extended/fpu_fields.h"

namespace fault_program {
namespace {

using extended::SoftExtended;
volatile std::int32_t zero_operand = 0;
volatile double double_variable = 0;

template <typename Operation>
[[gnu::always_inline]] inline void SoftRaise(std::uint8_t also_unmasked, Operation operation) {
  extended::SoftFpuInit(extended::soft_fpu.unmasked | also_unmasked);
  operation();
  extended::SoftFpuWait();
  // Not a jump at the end: the delivery is a call from the routine's own frame.
  asm volatile("" : : : "memory");
}

[[gnu::noinline]] void SoftDivideByZero() {
  KeepOwnFrame();
  SoftRaise(0, [] {
    const SoftExtended quotient = extended::real_whole<SoftExtended>(1) / extended::real_whole<SoftExtended>(zero_operand);
    asm volatile("" : : "r"(&quotient) : "memory");
  });
}

// Zero divided by zero has no value at all: an invalid operation.
[[gnu::noinline]] void SoftInvalidOperation() {
  KeepOwnFrame();
  SoftRaise(0, [] {
    const SoftExtended zero = extended::real_whole<SoftExtended>(zero_operand);
    const SoftExtended quotient = zero / zero;
    asm volatile("" : : "r"(&quotient) : "memory");
  });
}

// The largest extended value stored as a double.
[[gnu::noinline]] void SoftOverflow() {
  KeepOwnFrame();
  SoftRaise(0, [] { extended::SoftStoreDouble(double_variable, extended::real_from_bits<SoftExtended>({0x7FFE, ~std::uint64_t{0}})); });
}

// The square of the smallest normal value.
[[gnu::noinline]] void SoftUnderflow() {
  KeepOwnFrame();
  SoftRaise(extended::kFpuUnderflow, [] {
    const SoftExtended tiny = extended::real_from_bits<SoftExtended>({0x0001, std::uint64_t{1} << 63});
    const SoftExtended square = tiny * tiny;
    asm volatile("" : : "r"(&square) : "memory");
  });
}

// Loading the smallest denormal double.
[[gnu::noinline]] void SoftDenormalOperand() {
  KeepOwnFrame();
  double_variable = 0x1p-1074;
  SoftRaise(extended::kFpuDenormal, [] {
    const SoftExtended loaded = extended::SoftLoadDouble(double_variable);
    asm volatile("" : : "r"(&loaded) : "memory");
  });
}

// A third stored as a double loses digits. The division itself is inexact too: it runs before the
// exception traps.
[[gnu::noinline]] void SoftInexactResult() {
  KeepOwnFrame();
  const SoftExtended third = extended::real_whole<SoftExtended>(1) / extended::real_whole<SoftExtended>(3);
  SoftRaise(extended::kFpuInexact, [third] { extended::SoftStoreDouble(double_variable, third); });
}
}  // namespace

// Without an x87 the mode is the software unit's, which a fault's reset restores as a whole: the
// program has no mode of its own to load, and nothing to write.
void LoadProgramMode() {}
void WriteMode() {}

std::span<const Fault> SoftUnitFaults() {
  static constexpr Fault kFaults[] = {
      {'z', SoftDivideByZero}, {'v', SoftInvalidOperation}, {'o', SoftOverflow},
      {'u', SoftUnderflow},    {'e', SoftDenormalOperand},  {'p', SoftInexactResult},
  };
  return kFaults;
}

}  // namespace fault_program

// The fault program's WebAssembly part: the engine's traps (an access beyond the module's memory,
// an integer division by zero, `unreachable`) and the software unit's exceptions. Address 0 is
// ordinary memory in WebAssembly, so the null read returns normally. The mode, the software unit's,
// is soft_unit_faults.cpp's.
#if !defined(__wasm32__) || !defined(__EMSCRIPTEN__)
#error "tests/faults/fault_program_wasm32.cpp is the WebAssembly port's, and this compiler builds for another processor or system: that target needs port files of its own (README.md, Adding a processor)"
#endif

#include <cstdint>

#include "tests/faults/fault_program_port.h"

namespace fault_program {

namespace {

// Far beyond the module's memory, which is much smaller than the 32-bit address space.
volatile std::uintptr_t beyond_memory = 0xFFFFFFF0u;
volatile std::int32_t dividend = 1;
volatile std::int32_t zero_divisor = 0;
volatile std::int32_t quotient_sink = 0;

}  // namespace

void ReadNullPointer() {
  KeepOwnFrame();
  static_cast<void>(*reinterpret_cast<volatile std::uint32_t*>(std::uintptr_t{0}));
}

namespace {

[[gnu::noinline]] void ReadBeyondMemory() {
  KeepOwnFrame();
  static_cast<void>(*reinterpret_cast<volatile std::uint32_t*>(beyond_memory));
}

[[gnu::noinline]] void WriteBeyondMemory() {
  KeepOwnFrame();
  *reinterpret_cast<volatile std::uint32_t*>(beyond_memory) = 1;
}

// Both operands are read from memory, or the compiler would turn the division into a comparison.
[[gnu::noinline]] void DivideByZero() {
  KeepOwnFrame();
  quotient_sink = dividend / zero_divisor;
}

// `unreachable`, the instruction that always traps.
[[gnu::noinline]] void ExecuteIllegalInstruction() {
  KeepOwnFrame();
  __builtin_trap();
}

}  // namespace

void (*const kFaultUnlikeTheWalks)() = DivideByZero;

std::span<const Fault> ProcessorFaults() {
  static constexpr Fault kFaults[] = {
      {'b', ReadBeyondMemory},
      {'B', WriteBeyondMemory},
      {'d', DivideByZero},
      {'i', ExecuteIllegalInstruction},
  };
  return kFaults;
}

}  // namespace fault_program

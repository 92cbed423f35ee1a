// The software unit's exceptions, raised by the fault program where the unit is the extended
// arithmetic (64-bit ARM, WebAssembly) as the x87's are on x86: an operation leaves its exception
// pending, and the waiting step of the next operation delivers it, through the unit's trap handler.
// Each routine lets one more exception trap besides the start-up's three where it needs to, and
// keeps its own frame.
#pragma once

namespace fault_program {

[[gnu::noinline]] void SoftDivideByZero();
[[gnu::noinline]] void SoftInvalidOperation();
[[gnu::noinline]] void SoftOverflow();
[[gnu::noinline]] void SoftUnderflow();
[[gnu::noinline]] void SoftDenormalOperand();
[[gnu::noinline]] void SoftInexactResult();

}  // namespace fault_program

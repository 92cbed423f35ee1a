// The switch to the main stack, in each processor's own instructions
// (main_stack_entry_linux_<processor>.cpp).
#pragma once

#include <cstdint>

namespace platform {

// Moves the stack pointer to `top` and calls `entry` there with a null frame link, so that the
// walk from it ends; the call's return address is the only trace of the old stack the walk sees.
// Under the address sanitizer the switch that RunOnMainStack started is finished on the new stack
// first. `entry` must not return.
[[noreturn]] void EnterMainStack(std::uintptr_t top, void (*entry)());

}  // namespace platform

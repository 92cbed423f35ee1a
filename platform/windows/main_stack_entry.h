// The call of the program's entry on the stack the executable reserves, in each processor's own
// instructions (main_stack_entry_windows_<processor>.cpp).
#pragma once

namespace platform {

// Calls `entry` with a null frame link, so that the walk from it ends at the start-up code.
// `entry` must not return.
[[noreturn]] void EnterMainStack(void (*entry)());

}  // namespace platform

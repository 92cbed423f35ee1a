// The main thread's stack of a fixed size, reserved by the program itself so that its size and
// its guard page are the same on every machine, and so that the first routine on it has no
// caller frame.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

inline constexpr std::size_t kMainStackSize = 16u << 20;

struct StackBounds {
  std::uintptr_t guard;   // lowest address of the inaccessible page below the stack
  std::uintptr_t bottom;  // lowest usable address
  std::uintptr_t top;     // one past the highest usable address
};

// Runs `entry` on a new stack of kMainStackSize bytes above a guard page, entered with a null
// frame link; `entry` must not return.
[[noreturn]] void RunOnMainStack(void (*entry)());

// The stack RunOnMainStack made; all zero before it ran. Async-signal-safe: the bounds are set
// before any code runs on that stack and never change after.
StackBounds MainStackBounds();

}  // namespace platform

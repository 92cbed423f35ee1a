// Recursion that only a stack overflow ends, for the test programs that provoke one.
#pragma once

namespace test_faults {

inline volatile bool keep_going = true;

// The pad and the use of the result after the call keep each call's frame and stop the compiler
// from turning the recursion into a loop.
[[gnu::noinline]] inline int RecurseWithoutEnd(int depth) {
  volatile char pad[64];
  pad[0] = static_cast<char>(depth);
  if (keep_going) return RecurseWithoutEnd(depth + 1) + pad[0];
  return pad[0];
}

}  // namespace test_faults

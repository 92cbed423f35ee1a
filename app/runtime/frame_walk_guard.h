// While the stack walk of the report runs, a fault in reading a frame must end the walk, not the
// run: the stop hands such an error back here instead of halting.
#pragma once

#include <csetjmp>

namespace app {

class FrameWalkGuard {
 public:
  static void Enter(std::jmp_buf* guard) { active_ = guard; }
  static void Leave() { active_ = nullptr; }
  static bool Active() { return active_ != nullptr; }
  // Leaves the walk through the guard; only while Active().
  [[noreturn]] static void Raise() {
    std::jmp_buf* guard = active_;
    active_ = nullptr;
    std::longjmp(*guard, 1);
  }

 private:
  static inline std::jmp_buf* active_ = nullptr;
};

}  // namespace app

// While the stack walk of the report runs, a fault in reading a frame must end the walk, not the
// run: the stop hands such an error back here instead of halting.
#pragma once

#include <csetjmp>

// Sets the guard's jump target. On 64-bit Windows a plain setjmp records the frame so that the
// jump back unwinds every frame in between with the system's unwinder; the program's frames
// carry no unwinding tables there and nothing in between needs unwinding, so it jumps without.
#if defined(_WIN64)
#define CERCHIO_SETJMP(buffer) _setjmp((buffer), nullptr)
#else
#define CERCHIO_SETJMP(buffer) setjmp(buffer)
#endif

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

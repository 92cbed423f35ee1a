// The main thread's stack is the one the executable reserves (16 MiB, from the link); the entry
// is called on it with a null frame link, so that the walk from main ends at the start-up code.
#include "platform/main_stack.h"

#include "platform/windows/main_stack_entry.h"
#include "platform/windows/win32.h"

namespace platform {

namespace {

StackBounds bounds{};

}  // namespace

StackBounds MainStackBounds() { return bounds; }

void RunOnMainStack(void (*entry)()) {
  ULONG_PTR low = 0;
  ULONG_PTR high = 0;
  GetCurrentThreadStackLimits(&low, &high);
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  // The lowest pages of the reservation stay the system's guard against overflow.
  bounds = StackBounds{low, low + 3 * system.dwPageSize, high};
  EnterMainStack(entry);
}

}  // namespace platform

#include "platform/main_stack.h"

#include "platform/linux/address_sanitizer.h"
#include "platform/linux/main_stack_entry.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

#ifdef CERCHIO_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

// Under valgrind the jump to the new stack would look like a wild stack-pointer change; told
// about the stack, it takes the jump for the switch it is. Outside valgrind this costs nothing.
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define CERCHIO_REGISTER_STACK(bottom, top) VALGRIND_STACK_REGISTER(bottom, top)
#else
#define CERCHIO_REGISTER_STACK(bottom, top) 0
#endif

namespace platform {
namespace {

StackBounds bounds{};

}  // namespace

StackBounds MainStackBounds() { return bounds; }

void RunOnMainStack(void (*entry)()) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  void* base = mmap(nullptr, page + kMainStackSize, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (base == MAP_FAILED || mprotect(base, page, PROT_NONE) != 0) std::abort();
  bounds.guard = reinterpret_cast<std::uintptr_t>(base);
  bounds.bottom = bounds.guard + page;
  bounds.top = bounds.bottom + kMainStackSize;
  static_cast<void>(CERCHIO_REGISTER_STACK(bounds.bottom, bounds.top));

#ifdef CERCHIO_ASAN
  // The sanitizer must learn about the new stack, or it takes every frame on it for a stray one.
  // The switch is finished on the new stack, by the port's entry.
  __sanitizer_start_switch_fiber(nullptr, reinterpret_cast<const void*>(bounds.bottom), kMainStackSize);
#endif
  EnterMainStack(bounds.top, entry);
}

}  // namespace platform

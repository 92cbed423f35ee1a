#include "tests/allocation_count/allocation_count.h"

#include <atomic>
#include <cstddef>
#include <new>

#include "platform/linux/address_sanitizer.h"

namespace {
std::atomic<std::uint64_t> g_allocations{0};

void Count() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
void EnsureCounting();
}  // namespace

namespace heap {
std::uint64_t AllocationCount() {
  EnsureCounting();
  return g_allocations.load(std::memory_order_relaxed);
}
}  // namespace heap

#ifdef CERCHIO_ASAN
// The address sanitizer's allocator cannot be replaced, but it calls a hook on every allocation,
// whichever entry point made it. Declared here: GCC's sanitizer headers leave this one out.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*on_allocation)(const volatile void*, std::size_t),
                                                        void (*on_release)(const volatile void*));

namespace {
void OnAllocation(const volatile void*, std::size_t) { Count(); }
void OnRelease(const volatile void*) {}
// Installed once, by whichever comes first: this file's statics, or a count asked for by the
// statics of another file, which may be set up before these.
void EnsureCounting() { [[maybe_unused]] static const int installed = __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnRelease); }
[[maybe_unused]] const bool g_counting = (EnsureCounting(), true);
}  // namespace

#else
namespace {
// The replacements below count from the first allocation of the process.
void EnsureCounting() {}
}  // namespace

// glibc's own allocator under its internal names, so that the replacements below can forward to
// it without calling themselves.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
}

namespace {
void* Counted(void* p) {
  Count();
  return p;
}
}  // namespace

extern "C" {
void* malloc(std::size_t size) { return Counted(__libc_malloc(size)); }
void* calloc(std::size_t count, std::size_t size) { return Counted(__libc_calloc(count, size)); }
void* realloc(void* p, std::size_t size) { return Counted(__libc_realloc(p, size)); }
void free(void* p) { __libc_free(p); }
}

// Kept out of line so that GCC does not pair the malloc and free it would see through them and
// warn about a mismatch that is not there.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (void* p = __libc_malloc(size == 0 ? 1 : size)) return Counted(p);
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { __libc_free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { __libc_free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { __libc_free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { __libc_free(p); }
#endif

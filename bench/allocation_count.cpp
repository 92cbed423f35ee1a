#include "bench/allocation_count.h"

#include <atomic>
#include <cstddef>
#include <new>

// glibc's own allocator under its internal names, so that the replacements below can forward to
// it without calling themselves.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);
}

namespace {
std::atomic<std::uint64_t> g_allocations{0};

void* Counted(void* p) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return p;
}
}  // namespace

namespace bench {
std::uint64_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace bench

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

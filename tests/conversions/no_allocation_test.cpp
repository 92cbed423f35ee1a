#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "console/real_text.h"
#include "tests/support/extended_literal.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Kept out of line: inlined into gtest's own code, GCC would see malloc and free paired through
// new and delete and warn about a mismatch that is not there.
[[gnu::noinline]] void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace console {
namespace {

TEST(Conversions, NeverAllocate) {
  const ShortString tokens[] = {ShortString("3.14159"), ShortString("-1.5e-3"),
                                ShortString("1e4931"), ShortString("12e2.5"),
                                ShortString(std::string_view("1e99999999999"))};
  const long before = g_allocations.load();
  std::int32_t code = 0;
  Extended sink{};
  for (const ShortString& token : tokens) sink = sink + val_real(token, code);
  std::size_t length = 0;
  for (int type = 0; type <= 5; ++type) {
    length += str_real(6, 3, test_support::AsExtended(78.53981633974483), static_cast<treal_type>(type)).size();
    length += str_real(kDefaultWidth, -1, test_support::AsExtended(-1e300), static_cast<treal_type>(type)).size();
    length += str_real(200, 15, test_support::AsExtended(1e35), static_cast<treal_type>(type)).size();
  }
  EXPECT_EQ(g_allocations.load(), before);
  EXPECT_GT(length, 0u);
  (void)sink;
}

}  // namespace
}  // namespace console

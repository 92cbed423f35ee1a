// The conversions work in fixed buffers: no call allocates, by any of the heap's entry points.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdint>

#include "conversions/real_text.h"
#include "tests/allocation_count/allocation_count.h"
#include "tests/support/extended_literal.h"

namespace conversions {
using namespace extended;
namespace {

// The counter itself: each entry point counts once. The pointers go through volatile storage so
// that the compiler keeps each allocation.
TEST(AllocationCount, CountsEveryEntryPoint) {
  void* volatile block = nullptr;
  const auto counted = [&](auto allocate) {
    const std::uint64_t before = heap::AllocationCount();
    allocate();
    return heap::AllocationCount() - before;
  };
  EXPECT_EQ(counted([&] { block = std::malloc(24); }), 1u);
  EXPECT_EQ(counted([&] { block = std::realloc(block, 4096); }), 1u);
  std::free(block);
  EXPECT_EQ(counted([&] { block = std::calloc(3, 8); }), 1u);
  std::free(block);
  int* volatile object = nullptr;
  EXPECT_EQ(counted([&] { object = new int(5); }), 1u);
  delete object;
}

TEST(Conversions, NeverAllocate) {
  const ShortString tokens[] = {ShortString("3.14159"), ShortString("-1.5e-3"),
                                ShortString("1e4931"), ShortString("12e2.5"),
                                ShortString(std::string_view("1e99999999999"))};
  const std::uint64_t before = heap::AllocationCount();
  std::int32_t code = 0;
  Extended sink{};
  for (const ShortString& token : tokens) sink = sink + val_real(token, code);
  std::size_t length = 0;
  for (int type = 0; type <= 5; ++type) {
    length += str_real(6, 3, test_support::AsExtended(78.53981633974483), static_cast<treal_type>(type)).size();
    length += str_real(kDefaultWidth, -1, test_support::AsExtended(-1e300), static_cast<treal_type>(type)).size();
    length += str_real(200, 15, test_support::AsExtended(1e35), static_cast<treal_type>(type)).size();
  }
  EXPECT_EQ(heap::AllocationCount(), before);
  EXPECT_GT(length, 0u);
  (void)sink;
}

}  // namespace
}  // namespace conversions

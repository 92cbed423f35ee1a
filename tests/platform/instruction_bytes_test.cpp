// The bytes at a faulting instruction are read up to the longest instruction there is, across a
// page boundary where the next page can be read, and no further than readable memory: an
// instruction may end right before an inaccessible page.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "platform/x86_instruction.h"

namespace platform {
namespace {

TEST(InstructionBytes, AreReadAcrossAPageBoundaryAndStopBeforeAnInaccessiblePage) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  void* mapped = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  auto* two_pages = static_cast<std::uint8_t*>(mapped);
  for (std::size_t i = 0; i < 2 * page; ++i) two_pages[i] = static_cast<std::uint8_t>(i * 7);
  const std::size_t three_before_the_end = page - 3;
  const auto at = [&](std::size_t offset) { return reinterpret_cast<std::uintptr_t>(two_pages + offset); };

  std::uint8_t bytes[kMaxInstructionLength] = {};
  EXPECT_EQ(ReadInstructionBytes(at(16), bytes), kMaxInstructionLength);
  EXPECT_EQ(ReadInstructionBytes(at(three_before_the_end), bytes), kMaxInstructionLength);
  for (int i = 0; i < kMaxInstructionLength; ++i) {
    EXPECT_EQ(bytes[i], static_cast<std::uint8_t>((three_before_the_end + i) * 7)) << i;
  }

  ASSERT_EQ(mprotect(two_pages + page, page, PROT_NONE), 0);
  EXPECT_EQ(ReadInstructionBytes(at(three_before_the_end), bytes), 3);
  EXPECT_EQ(ReadInstructionBytes(at(page - kMaxInstructionLength), bytes), kMaxInstructionLength);
  munmap(mapped, 2 * page);
}

}  // namespace
}  // namespace platform

// The floating-point mode the start-up loads, and the fault filter's decisions on faults made up
// here: when it declines, and how it rewrites the thread's context so that the stop runs as though
// called from the fault. Which number each exception code gives is seen end to end, from faults
// really raised (tests/faults/fault_program_test.cpp, tests/windows/wine_fault_test.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>

#include "app/runtime/fault_filter.h"
#include "app/runtime/fpu.h"

namespace app {
namespace {

using namespace platform;

// The no-wait form fnstcw stores the word without first raising a pending x87 exception, so the
// reading itself cannot stop the test.
std::uint16_t ReadControlWord() {
  std::uint16_t cw = 0;
  asm volatile("fnstcw %0" : "=m"(cw));
  return cw;
}

std::uint32_t ReadMXCSR() {
  std::uint32_t csr = 0;
  asm volatile("stmxcsr %0" : "=m"(csr));
  return csr;
}

// Both words belong to the whole thread. They are saved, loaded, read back and restored before the
// first EXPECT, so GoogleTest's own code never runs under the mode being tested.
TEST(FPUMode, StartUpLoadsBothControlWordsExactly) {
  const std::uint16_t saved_cw = ReadControlWord();
  const std::uint32_t saved_csr = ReadMXCSR();
  const std::uint32_t flags_set = saved_csr | 0x3F;  // status flags set: the load must clear them
  asm volatile("ldmxcsr %0" : : "m"(flags_set));
  InitFPUMode();
  const std::uint16_t cw = ReadControlWord();
  const std::uint32_t csr = ReadMXCSR();
  const bool sse = SSEUsable;
  asm volatile("fldcw %0" : : "m"(saved_cw));
  asm volatile("ldmxcsr %0" : : "m"(saved_csr));
  EXPECT_EQ(cw & extended::kX87ControlFields, Default8087CW);
  // The whole register is compared, so a status flag left over from flags_set fails here, while
  // the x87 word is compared in its control fields alone.
  EXPECT_EQ(csr, MXCSR);
  EXPECT_TRUE(sse) << "every x86-64 processor runs SSE";
}

// A made-up fault of this thread on a stack of its own.
class FilterTest : public ::testing::Test {
 protected:
  // The array's end is a multiple of 16, so the stack pointer, 8 below it, is 8 modulo 16 and has
  // 1016 writable bytes beneath it. The code address and the frame pointer are plain numbers for
  // the filter to carry over, not real places.
  void SetUp() override {
    RecordMainThread();
    ExceptLevel = 0;
    std::memset(stack_, 0xAA, sizeof stack_);
    context_ = CONTEXT{0x1234567, reinterpret_cast<std::uintptr_t>(stack_ + sizeof stack_ - 8), 0xF00D0, GetCurrentThreadId()};
  }
  void TearDown() override { ExceptLevel = 0; }

  // Calls the filter as an ordinary function, with no real fault. The filter changes context_ in
  // place through the pointers, so a test that compares before and after must copy the context
  // first.
  std::int32_t Raise(std::uint32_t code) {
    record_ = EXCEPTION_RECORD{code, 0};
    EXCEPTION_POINTERS pointers{&record_, &context_};
    return syswin32_i386_exception_handler(&pointers);
  }

  alignas(16) unsigned char stack_[1024];
  EXCEPTION_RECORD record_{};
  CONTEXT context_{};
};

TEST_F(FilterTest, RecordsTheFaultAndResumesInTheStopAsIfCalledFromIt) {
  const CONTEXT before = context_;
  EXPECT_EQ(Raise(EXCEPTION_FLT_OVERFLOW), EXCEPTION_CONTINUE_EXECUTION);
  ASSERT_EQ(ExceptLevel, 1);
  EXPECT_EQ(ExceptEIP[0], reinterpret_cast<CodeAddress>(before.code_address));
  EXPECT_EQ(ExceptError[0], 205);
  EXPECT_TRUE(ResetFPU[0]);

  EXPECT_EQ(context_.code_address, reinterpret_cast<std::uintptr_t>(&JumpToHandleErrorFrame));
  EXPECT_EQ(context_.frame_pointer, before.frame_pointer) << "the stop walks from the fault's frame";
  // The return address sits below the interrupted routine's red zone, aligned as at a routine's entry.
  EXPECT_LE(context_.stack_pointer, before.stack_pointer - 128 - 8);
  EXPECT_GT(context_.stack_pointer, before.stack_pointer - 128 - 32);
  // Together the three checks leave one value. With the old stack pointer S at 8 modulo 16, S -
  // 136 is a multiple of 16 and S - 160 is already excluded, so only S - 144 fits.
  EXPECT_EQ(context_.stack_pointer % 16, 8u);
  std::uintptr_t return_address;
  std::memcpy(&return_address, reinterpret_cast<const void*>(context_.stack_pointer), sizeof return_address);
  EXPECT_EQ(return_address, before.code_address);
}

// The arithmetic overflow above sets the reset flag and the stack overflow does not, so the flag
// has to follow the exception code.
TEST_F(FilterTest, KeepsTheResetFlagOfTheTable) {
  EXPECT_EQ(Raise(EXCEPTION_STACK_OVERFLOW), EXCEPTION_CONTINUE_EXECUTION);
  ASSERT_EQ(ExceptLevel, 1);
  EXPECT_EQ(ExceptError[0], 202);
  EXPECT_FALSE(ResetFPU[0]);
}

TEST_F(FilterTest, DeclinesTheSeventeenthPendingFault) {
  const CONTEXT start = context_;
  for (int i = 0; i < kMaxPendingFaults; ++i) {
    // Every accepted fault moves the stack pointer down by at least 136 bytes. Without this reset,
    // eight in a row would leave the 1024-byte array, and a refusal could then come from the stack
    // instead of the count.
    context_ = start;
    ASSERT_EQ(Raise(EXCEPTION_INT_DIVIDE_BY_ZERO), EXCEPTION_CONTINUE_EXECUTION) << i;
  }
  context_ = start;
  EXPECT_EQ(Raise(EXCEPTION_INT_DIVIDE_BY_ZERO), EXCEPTION_CONTINUE_SEARCH);
  EXPECT_EQ(ExceptLevel, kMaxPendingFaults);
  EXPECT_EQ(context_.code_address, start.code_address);
}

TEST_F(FilterTest, DeclinesAFaultOfAnotherThread) {
  // The thread only lends its id. The filter still runs on the recorded thread, so the refusal has
  // to rest on the context's Thread field.
  std::thread([this] { context_.Thread = GetCurrentThreadId(); }).join();
  const CONTEXT before = context_;
  EXPECT_EQ(Raise(EXCEPTION_ACCESS_VIOLATION), EXCEPTION_CONTINUE_SEARCH);
  EXPECT_EQ(ExceptLevel, 0);
  EXPECT_EQ(context_.code_address, before.code_address);
}

// A failed write of the return address has to come back as a refusal, and the level must stay 0 so
// that no half-recorded fault is left pending.
TEST_F(FilterTest, DeclinesWhenTheStackCannotTakeTheReturnAddress) {
  context_.stack_pointer = 0x1000;  // the first page is never mapped
  EXPECT_EQ(Raise(EXCEPTION_ACCESS_VIOLATION), EXCEPTION_CONTINUE_SEARCH);
  EXPECT_EQ(ExceptLevel, 0);
}

TEST_F(FilterTest, StepsOverTheSSETestWithoutAnError) {
  // Set first, so that the false seen below can only come from the filter. The flag is global and
  // is put back at the end, which is why the checks between are EXPECT: an ASSERT could leave
  // before that.
  SSEUsable = true;
  context_.code_address = reinterpret_cast<std::uintptr_t>(SSETestInstruction());
  EXPECT_EQ(Raise(EXCEPTION_ILLEGAL_INSTRUCTION), EXCEPTION_CONTINUE_EXECUTION);
  EXPECT_EQ(context_.code_address, reinterpret_cast<std::uintptr_t>(AfterSSETestInstruction()));
  EXPECT_FALSE(SSEUsable);
  EXPECT_EQ(ExceptLevel, 0);
  SSEUsable = true;
}

// The same exception code just past the test instruction is an ordinary fault, so the filter must
// compare the address and not the code alone.
TEST_F(FilterTest, AnotherIllegalInstructionIs216) {
  context_.code_address = reinterpret_cast<std::uintptr_t>(AfterSSETestInstruction());
  EXPECT_EQ(Raise(EXCEPTION_ILLEGAL_INSTRUCTION), EXCEPTION_CONTINUE_EXECUTION);
  ASSERT_EQ(ExceptLevel, 1);
  EXPECT_EQ(ExceptError[0], 216);
}

// Machine code to stand at the fault address. The test never executes it, and the bytes not listed
// are zero.
struct Code {
  const char* name;
  std::uint8_t bytes[6];
  bool prefetch;
};

// Both kinds continue execution, so the return value cannot tell them apart; the level and the
// context do. The two counterexamples share bytes with real prefetches: a REX prefix in one, the
// leading 0x0F in the other.
TEST_F(FilterTest, LetsAPrefetchRunAgainAndNothingElse) {
  const Code codes[] = {
      {"prefetchnta", {0x0F, 0x18, 0x00}, true},
      {"prefetcht0 with a segment and a REX prefix", {0x64, 0x41, 0x0F, 0x18, 0x08}, true},
      {"prefetchw", {0x0F, 0x0D, 0x08}, true},
      {"mov load", {0x48, 0x8B, 0x00}, false},
      {"other two-byte opcode", {0x0F, 0x28, 0xC0}, false},
  };
  for (const Code& code : codes) {
    // A recorded fault leaves the level at 1 and the context pointing into the stop, so each round
    // starts from a fresh fixture.
    SetUp();
    context_.code_address = reinterpret_cast<std::uintptr_t>(code.bytes);
    const CONTEXT before = context_;
    EXPECT_EQ(Raise(EXCEPTION_ACCESS_VIOLATION), EXCEPTION_CONTINUE_EXECUTION) << code.name;
    if (code.prefetch) {
      EXPECT_EQ(ExceptLevel, 0) << code.name;
      EXPECT_EQ(context_.code_address, before.code_address) << code.name;
      EXPECT_EQ(context_.stack_pointer, before.stack_pointer) << code.name;
    } else {
      EXPECT_EQ(ExceptLevel, 1) << code.name;
      EXPECT_EQ(ExceptError[0], 216) << code.name;
    }
  }
}

// Looking for a prefetch means reading at the fault address. Where that read fails the fault is
// still recorded, unlike an unwritable stack, which makes the filter decline.
TEST_F(FilterTest, AnUnreadableFaultAddressIsNoPrefetch) {
  context_.code_address = 0;
  EXPECT_EQ(Raise(EXCEPTION_ACCESS_VIOLATION), EXCEPTION_CONTINUE_EXECUTION);
  ASSERT_EQ(ExceptLevel, 1);
  EXPECT_EQ(ExceptError[0], 216);
}

}  // namespace
}  // namespace app

// The runtime brings a process entry of its own, for the program; the tests keep theirs.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

// The software unit's exception handling, as the program's floating-point mode uses it without an
// x87: which exceptions trap, that a trap waits for the next operation, that a store beyond the
// double's range keeps the variable, and where the handler is told the trap was delivered.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "extended/extended.h"
#include "extended/soft_extended.h"
#include "extended/soft_fpu.h"

namespace extended {
namespace {

constexpr std::uint8_t kProgramTraps = kFpuInvalid | kFpuZeroDivide | kFpuOverflow;

struct Delivery {
  int count = 0;
  std::uint8_t exceptions = 0;
  const void* address = nullptr;
};
Delivery delivered;

void Record(std::uint8_t exceptions, const void* address, const void*) {
  ++delivered.count;
  delivered.exceptions = exceptions;
  delivered.address = address;
  // The program's handler ends the run; this one clears the unit so the test can go on.
  soft_fpu.status = 0;
}

class SoftFpuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    delivered = Delivery{};
    SoftFpuInit(kProgramTraps);
    SetSoftTrapHandler(Record);
  }
  void TearDown() override {
    SetSoftTrapHandler(nullptr);
    SoftFpuInit(0);
  }
};

SoftExtended Big() { return SoftExtended::from_bits(0x7FFE, 0xFFFFFFFFFFFFFFFF); }
SoftExtended One() { return soft_from_int32(1); }

TEST_F(SoftFpuTest, AnOverflowWaitsForTheNextOperation) {
  const SoftExtended product = Big() * Big();  // overflows: pending, not yet delivered
  EXPECT_EQ(delivered.count, 0);
  EXPECT_EQ(soft_fpu.status & kFpuOverflow, kFpuOverflow);
  (void)product;
  const SoftExtended next = One() + One();
  (void)next;
  EXPECT_EQ(delivered.count, 1);
  EXPECT_EQ(delivered.exceptions, kFpuOverflow);
}

TEST_F(SoftFpuTest, ZeroDivideAndInvalidTrapToo) {
  (void)(One() / SoftExtended{});
  (void)settle_in_memory(One());
  EXPECT_EQ(delivered.exceptions, kFpuZeroDivide);
  (void)(SoftExtended{} / SoftExtended{});
  (void)settle_in_memory(One());
  EXPECT_EQ(delivered.exceptions, kFpuInvalid);
  EXPECT_EQ(delivered.count, 2);
}

TEST_F(SoftFpuTest, UnderflowDenormalsAndInexactPassSilently) {
  const SoftExtended tiny = SoftExtended::from_bits(1, SoftExtended::kIntegerBit);
  const SoftExtended denormal = SoftExtended::from_bits(0, 3);
  const SoftExtended third = One() / soft_from_int32(3);
  (void)settle_in_memory(tiny * third);
  (void)settle_in_memory(denormal * third);
  EXPECT_EQ(delivered.count, 0);
  EXPECT_EQ(soft_fpu.status & (kFpuUnderflow | kFpuInexact | kFpuDenormal), kFpuUnderflow | kFpuInexact | kFpuDenormal);
}

TEST_F(SoftFpuTest, AStoreBeyondTheDoubleKeepsTheVariableAndLeavesTheOverflowPending) {
  volatile double variable = 2.5;
  SoftStoreDouble(variable, Big());
  EXPECT_EQ(variable, 2.5);
  EXPECT_EQ(delivered.count, 0);
  const SoftExtended loaded = SoftLoadDouble(variable);  // the next operation delivers it
  EXPECT_EQ(delivered.count, 1);
  EXPECT_EQ(delivered.exceptions, kFpuOverflow);
  std::uint8_t flags = 0;
  EXPECT_EQ(soft_to_double(loaded, flags), 2.5);
}

TEST_F(SoftFpuTest, AStoreThatFitsOrUnderflowsIsMade) {
  volatile double variable = 2.5;
  SoftStoreDouble(variable, SoftExtended::from_bits(0x3FFF - 1074, SoftExtended::kIntegerBit));  // 2^-1074
  EXPECT_EQ(variable, std::numeric_limits<double>::denorm_min());
  SoftStoreDouble(variable, SoftExtended::from_bits(0x3FFF - 1100, SoftExtended::kIntegerBit));
  EXPECT_EQ(variable, 0.0);
  SoftStoreDouble(variable, soft_from_int32(-3));
  EXPECT_EQ(variable, -3.0);
  (void)SoftLoadDouble(variable);
  EXPECT_EQ(delivered.count, 0);
}

// The handler learns the address of the call that delivered the trap: inside the routine that
// ran the delivering operation, here this test's own code.
[[gnu::noinline]] void OverflowThenLoad(volatile double& variable) {
  SoftStoreDouble(variable, Big());
  (void)SoftLoadDouble(variable);
}

TEST_F(SoftFpuTest, TheDeliveringCallIsInTheCallersCode) {
  volatile double variable = 1.0;
  OverflowThenLoad(variable);
  ASSERT_EQ(delivered.count, 1);
  const auto* start = reinterpret_cast<const char*>(&OverflowThenLoad);
  const auto* at = static_cast<const char*>(delivered.address);
  EXPECT_GT(at, start);
  EXPECT_LT(at, start + 4096);
}

TEST_F(SoftFpuTest, MaskedExceptionsNeverTrap) {
  SoftFpuInit(0);
  (void)(Big() * Big());
  (void)(One() / SoftExtended{});
  (void)settle_in_memory(One());
  EXPECT_EQ(delivered.count, 0);
  EXPECT_EQ(soft_fpu.status & (kFpuOverflow | kFpuZeroDivide), kFpuOverflow | kFpuZeroDivide);
}

}  // namespace
}  // namespace extended

// The powers of ten the conversions look up against the chain that defines them, run here at run
// time in each extended type: 1, then each product the one before times ten, rounded and stored.
// Same bits for every power, the same exception flags as the whole chain, and val_real over every
// power of ten the same as when it built its powers that way.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "conversions/power_of_ten.h"
#include "conversions/real_text.h"
#include "tests/conversions/extended_unit.h"

namespace conversions {
using namespace extended;
namespace {

using test_unit::same_fields;
using test_unit::Unit;

// The chain's products from 10^0 to the first overflowing one, each with every flag that the chain
// has raised up to it.
template <class Real>
struct ChainProduct {
  Real power;
  unsigned flags;
};

template <class Real>
std::vector<ChainProduct<Real>> RunChain() {
  std::vector<ChainProduct<Real>> chain;
  Real power = real_whole<Real>(1);
  unsigned flags = 0;
  chain.push_back({power, flags});
  for (std::int32_t n = 1; n <= kFirstOverflowingPowerOfTen; ++n) {
    Unit<Real>::clear();
    power = settle_in_memory(power * real_whole<Real>(10));
    flags |= Unit<Real>::flags();
    chain.push_back({power, flags});
  }
  return chain;
}

constexpr unsigned kInexact = 0x20;
constexpr unsigned kOverflow = 0x08;

template <class Real>
class PowerOfTen : public ::testing::Test {
 public:
  static void SetUpTestSuite() { chain_ = new std::vector<ChainProduct<Real>>(RunChain<Real>()); }
  static void TearDownTestSuite() { delete chain_; }
  // 10^n as the chain gives it, which stays at the first overflowing product from there on.
  static const ChainProduct<Real>& chain(std::int64_t n) {
    return (*chain_)[static_cast<std::size_t>(n < kFirstOverflowingPowerOfTen ? n : kFirstOverflowingPowerOfTen)];
  }

 private:
  static std::vector<ChainProduct<Real>>* chain_;
};
template <class Real>
std::vector<ChainProduct<Real>>* PowerOfTen<Real>::chain_ = nullptr;

TYPED_TEST_SUITE(PowerOfTen, test_unit::ExtendedTypes);

TYPED_TEST(PowerOfTen, TableHoldsEveryProductBelowTheFirstOverflowingOne) {
  for (std::int32_t n = 0; n < kFirstOverflowingPowerOfTen; ++n) {
    ASSERT_TRUE(same_fields(real_bits(tabled_power_of_ten<TypeParam>(n)), real_bits(this->chain(n).power))) << "10^" << n;
  }
  // Where the table ends, the chain leaves the range, and not before.
  EXPECT_EQ(this->chain(kFirstOverflowingPowerOfTen - 1).flags & kOverflow, 0u);
  EXPECT_NE(this->chain(kFirstOverflowingPowerOfTen).flags & kOverflow, 0u);
  // The first rounding is at 10^28.
  EXPECT_EQ(this->chain(kFirstInexactPowerOfTen - 1).flags, 0u);
  EXPECT_EQ(this->chain(kFirstInexactPowerOfTen).flags, kInexact);
}

TYPED_TEST(PowerOfTen, ValueAndFlagsAreTheWholeChains) {
  std::vector<std::int64_t> exponents;
  for (std::int64_t n = 0; n <= kFirstOverflowingPowerOfTen + 3; ++n) exponents.push_back(n);
  for (std::int64_t n : {5000LL, 9862LL, 9863LL, 2147483647LL, 99999999999LL}) exponents.push_back(n);
  for (std::int64_t n : exponents) {
    Unit<TypeParam>::clear();
    const TypeParam power = power_of_ten<TypeParam>(n);
    const unsigned flags = Unit<TypeParam>::flags();
    ASSERT_TRUE(same_fields(real_bits(power), real_bits(this->chain(n).power))) << "10^" << n;
    ASSERT_EQ(flags, this->chain(n).flags) << "10^" << n;
  }
}

#if CERCHIO_HAS_X87 && CERCHIO_HAS_SOFT_EXTENDED
// 32-bit targets have the compiler run the chain in its own long double arithmetic; here both
// ways run, and give the same table.
TEST(PowerOfTenTable, CompilersLongDoubleChainGivesTheSameTable) {
  static constexpr PowerOfTenTable kByLongDouble = LongDoubleChain();
  for (std::int32_t n = 0; n < kFirstOverflowingPowerOfTen; ++n) {
    ASSERT_EQ(kByLongDouble.significand[n], kPowersOfTen.significand[n]) << "10^" << n;
    ASSERT_EQ(kByLongDouble.sign_exponent[n], kPowersOfTen.sign_exponent[n]) << "10^" << n;
  }
}
#endif

// val_real of "1eN" and "1e-N" as it was with every power built by the chain: the sum 1 scaled by
// 10^N once, or, beyond 10^4930, by 10^4930 and then by the rest; each scaling stored at once.
struct Converted {
  ExtendedBits bits;
  unsigned flags;
};

template <class Real>
Converted ScaledByChain(std::int64_t n, bool divide) {
  constexpr std::int64_t kFirstScalingStep = 4930;
  Real value = real_whole<Real>(1);
  unsigned flags = 0;
  const auto scale = [&](std::int64_t k) {
    const ChainProduct<Real>& p = PowerOfTen<Real>::chain(k);
    Unit<Real>::clear();
    value = settle_in_memory(divide ? value / p.power : value * p.power);
    flags |= Unit<Real>::flags() | p.flags;
  };
  if (n > kFirstScalingStep) {
    scale(kFirstScalingStep);
    n -= kFirstScalingStep;
  }
  scale(n);
  return {real_bits(value), flags};
}

TYPED_TEST(PowerOfTen, ValRealOverEveryPowerOfTen) {
  const auto check = [&](const std::string& text, std::int64_t n, bool divide) {
    const Converted expected = ScaledByChain<TypeParam>(n, divide);
    std::int32_t code = -1;
    Unit<TypeParam>::clear();
    const TypeParam value = val_real_in<TypeParam>(ShortString(text), code);
    const unsigned flags = Unit<TypeParam>::flags();
    ASSERT_EQ(code, 0) << text;
    ASSERT_TRUE(same_fields(real_bits(value), expected.bits)) << text;
    ASSERT_EQ(flags, expected.flags) << text;
  };
  for (std::int64_t n = 0; n <= kFirstOverflowingPowerOfTen; ++n) check("1e" + std::to_string(n), n, false);
  for (std::int64_t n = 1; n <= 4951; ++n) check("1e-" + std::to_string(n), n, true);
  // The two-step scaling down to the overflow of the power itself.
  for (std::int64_t n = 9850; n <= 9870; ++n) check("1e-" + std::to_string(n), n, true);
}

}  // namespace
}  // namespace conversions

// The conversions computed in the software type give the texts and values the x87 gives: the same
// code, instantiated for both, over random and boundary doubles and extended values, and over
// number tokens of every shape. val_real's exception flags must match too (it truncates nothing,
// so every flag comes from the same operations on both sides).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "conversions/real_text.h"
#include "extended/soft_extended.h"
#include "extended/soft_fpu.h"
#include "tests/extended/operand_source.h"
#include "tests/extended/operation_check.h"

namespace conversions {
using namespace extended;
namespace {

class ConversionsInSoftware : public ::testing::Test {
 protected:
  void SetUp() override {
    asm volatile("fnstcw %0" : "=m"(saved_control_word_));
    soft_check::mask_x87_exceptions();
    SoftFpuInit(0);
  }
  void TearDown() override { asm volatile("fldcw %0" : : "m"(saved_control_word_)); }

 private:
  std::uint16_t saved_control_word_ = 0;
};

void expect_same_text(std::uint16_t se, std::uint64_t sig, std::int32_t len, std::int32_t f, treal_type type) {
  const ShortString x87 = str_real_in<long double>(len, f, real_from_bits<long double>({se, sig}), type);
  const ShortString soft = str_real_in<SoftExtended>(len, f, SoftExtended::from_bits(se, sig), type);
  ASSERT_EQ(std::string(x87.view()), std::string(soft.view()))
      << std::hex << se << ":" << sig << std::dec << " len " << len << " f " << f << " type "
      << static_cast<int>(type);
}

TEST_F(ConversionsInSoftware, StrRealOnDoublesInEveryLayout) {
  soft_check::OperandSource source(99);
  const std::int32_t layouts[][2] = {{6, 3}, {kDefaultWidth, -1}, {0, 0}, {12, -1}, {0, 20}, {25, 10}};
  for (int i = 0; i < 60000; ++i) {
    // A random double, as the dialogue prints them; every magnitude equally often.
    const std::uint64_t bits = (source.next() & 0x800FFFFFFFFFFFFF) | (source.below(0x7FF) << 52);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    std::uint8_t flags = 0;
    const SoftExtended x = soft_from_double(d, flags);
    const auto& layout = layouts[i % 6];
    expect_same_text(x.sign_exponent(), x.significand(), layout[0], layout[1], treal_type::double_);
  }
}

TEST_F(ConversionsInSoftware, StrRealOnExtendedPatternsAndTypes) {
  soft_check::OperandSource source(5);
  for (int i = 0; i < 15000; ++i) {
    const soft_check::Operands in = source.operands(soft_check::Op::add);
    const auto type = static_cast<treal_type>(source.below(6));
    const auto f = static_cast<std::int32_t>(source.below(42)) - 1;
    const std::int32_t len = source.below(4) == 0 ? kDefaultWidth : static_cast<std::int32_t>(source.below(40));
    expect_same_text(in.a_sign_exponent, in.a_significand, len, f, type);
  }
}

std::string random_token(soft_check::OperandSource& source) {
  static constexpr char kPieces[] = "0123456789012345678901234567890123456789.eE+- \tx";
  std::string token;
  switch (source.below(3)) {
    case 0: {  // anything made of number characters
      const auto n = source.below(30);
      for (std::uint64_t i = 0; i < n; ++i) token.push_back(kPieces[source.below(sizeof kPieces - 1)]);
      break;
    }
    default: {  // a well-formed number: digits, a point, an exponent up to the overflow edge
      if (source.below(2)) token.push_back('-');
      const auto digits = 1 + source.below(25);
      for (std::uint64_t i = 0; i < digits; ++i) token.push_back(static_cast<char>('0' + source.below(10)));
      if (source.below(2)) token.insert(source.below(token.size() + 1), ".");
      if (source.below(4)) {
        token += source.below(2) ? "e" : "e-";
        token += std::to_string(source.below(4) == 0 ? 4900 + source.below(100) : source.below(400));
      }
      break;
    }
  }
  return token;
}

TEST_F(ConversionsInSoftware, ValRealValuesFlagsAndPositions) {
  soft_check::OperandSource source(17);
  for (int i = 0; i < 100000; ++i) {
    const std::string token = random_token(source);
    const ShortString text(token);
    std::int32_t x87_code = -1;
    std::int32_t soft_code = -1;
    asm volatile("fnclex");
    const long double x87 = val_real_in<long double>(text, x87_code);
    std::uint16_t status;
    asm volatile("fnstsw %0" : "=m"(status));
    soft_fpu.status = 0;
    const SoftExtended soft = val_real_in<SoftExtended>(text, soft_code);
    const ExtendedBits bits = real_bits(x87);
    ASSERT_EQ(x87_code, soft_code) << token;
    ASSERT_EQ(bits.sign_exponent, soft.sign_exponent()) << token;
    ASSERT_EQ(bits.significand, soft.significand()) << token;
    ASSERT_EQ(status & kFpuAllExceptions, soft_fpu.status) << token;
  }
}

}  // namespace
}  // namespace conversions

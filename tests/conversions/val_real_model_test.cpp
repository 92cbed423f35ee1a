// val_real against the exact model wherever each of its steps is exact: at most 19 digits (their
// sum stays below 2^64) and a net power of ten within +-27 (10^27 = 2^27 * 5^27 and 5^27 < 2^64), so
// that the one scaling is the only rounding and the value must be the nearest, ties to even. Both
// the x87 type and the software type, over tokens of every accepted shape.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

#include "conversions/real_text.h"
#include "tests/conversions/decimal_model.h"
#include "tests/conversions/model_sweep.h"

namespace conversions {
using namespace extended;
namespace {

using digits_model::Bits;
using digits_model::Source;

template <class Real>
::testing::AssertionResult ReadsAsModel(const std::string& token, Bits want) {
  std::int32_t code = -1;
  const ExtendedBits got = real_bits(val_real_in<Real>(ShortString(token), code));
  if (code == 0 && got.sign_exponent == want.sign_exponent && got.significand == want.significand) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << '"' << token << "\" read as " << std::hex << got.sign_exponent << ':'
                                       << got.significand << " at " << std::dec << code << ", the nearest is "
                                       << std::hex << want.sign_exponent << ':' << want.significand << std::dec
                                       << " (" << digits_model::exact_decimal(want) << ")";
}

class ValRealModel : public ::testing::Test {
 protected:
#if CERCHIO_HAS_SOFT_EXTENDED
  void SetUp() override { SoftFpuInit(0); }
#endif
  void Check(const std::string& token) {
    const std::optional<Bits> want = digits_model::val_real_value(token);
    ASSERT_TRUE(want.has_value()) << "not a token the model takes: " << token;
#if CERCHIO_HAS_X87
    EXPECT_TRUE(ReadsAsModel<long double>(token, *want)) << "x87";
#endif
#if CERCHIO_HAS_SOFT_EXTENDED
    EXPECT_TRUE(ReadsAsModel<SoftExtended>(token, *want)) << "software";
#endif
  }
};

std::string digit_run(Source& source, std::int64_t n) {
  std::string digits;
  for (std::int64_t i = 0; i < n; ++i) digits += static_cast<char>('0' + source.below(10));
  return digits;
}

// Blanks and tabs, a sign, up to 19 digits with the point anywhere (or none), and an exponent
// written in any accepted way that brings the net power of ten within +-27.
TEST_F(ValRealModel, TokensOfEveryShape) {
  Source source(1914);
  for (int i = 0; i < 20000; ++i) {
    std::string token(static_cast<std::size_t>(source.below(3)), source.below(2) ? ' ' : '\t');
    token += std::string("\0+-", 3).substr(static_cast<std::size_t>(source.below(3)), 1);
    if (token.back() == '\0') token.pop_back();
    const std::int64_t digits = source.between(1, 19);
    std::string number = digit_run(source, digits);
    std::int64_t fraction_digits = 0;
    if (source.below(3) != 0) {
      fraction_digits = source.between(0, digits);
      number.insert(static_cast<std::size_t>(digits - fraction_digits), ".");
    }
    const std::int64_t scale = source.between(-27, 27);
    const std::int64_t exponent = scale + fraction_digits;
    if (exponent != 0 || source.below(2)) {
      number += source.below(2) ? "e" : "E";
      if (exponent < 0) {
        number += "-";
      } else if (source.below(2)) {
        number += "+";
      }
      number += std::string(static_cast<std::size_t>(source.below(3)), '0') + std::to_string(exponent < 0 ? -exponent : exponent);
    }
    Check(token + number);
    if (HasFailure()) return;
  }
}

// Exact ties: an odd m with m * 5^s between 2^64 and 2^65 lies halfway between two extended values,
// and "m e s" must take the even one.
TEST_F(ValRealModel, TiesGoToEven) {
  Source source(65);
  for (int s = 1; s <= 27; ++s) {
    unsigned __int128 five = 1;
    for (int i = 0; i < s; ++i) five *= 5;
    const unsigned __int128 low = ((static_cast<unsigned __int128>(1) << 64) + five - 1) / five;
    const unsigned __int128 high = ((static_cast<unsigned __int128>(1) << 65) - 1) / five;
    for (int i = 0; i < 40; ++i) {
      auto m = static_cast<std::uint64_t>(low + source.below(static_cast<std::uint64_t>(high - low + 1)));
      if (m % 2 == 0) m = m + 1 <= high ? m + 1 : m - 1;
      Check(std::to_string(m) + "e" + std::to_string(s));
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace conversions

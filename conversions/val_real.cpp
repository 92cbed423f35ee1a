// Decimal text to real. The digits are gathered into one extended sum (in a whole-number register
// while that is exact), then scaled once (twice for very large scales) by a power of ten built by repeated multiplication. Every scaling result is
// stored at once, so that an overflow traps here and never later in the caller.
#include <cstdint>
#include <type_traits>

#include "extended/extended.h"
#include "extended/extended_fields.h"
#include "conversions/power_of_ten.h"
#include "conversions/real_text.h"
#include "conversions/val_real_by_steps.h"

namespace conversions {
using namespace extended;
namespace {

// Scales above 10^4930, two decades inside the range, are done in two steps, so that the power of
// ten itself stays in range as long as the scaled value can: a total scale of up to 4930 + 4932 =
// 9862 overflows only if the value does.
constexpr std::int64_t kFirstScalingStep = kLargestDecimalExponent - 2;

// Exponent digits accumulate up to this and then stay there instead of wrapping around, so an
// exponent of any length acts as its value does: its power of ten overflows, for either sign.
constexpr std::int64_t kExponentCeiling = INT32_MAX;

class Scanner {
 public:
  explicit Scanner(const ShortString& text) : text_(text) {}

  // The character at the current position, or -1 past the end.
  int current() const {
    return pos_ <= text_.size() ? static_cast<unsigned char>(text_[pos_ - 1]) : -1;
  }
  bool at_digit() const { return current() >= '0' && current() <= '9'; }
  int digit() const { return current() - '0'; }
  bool take(char c) {
    if (current() != static_cast<unsigned char>(c)) return false;
    ++pos_;
    return true;
  }
  void advance() { ++pos_; }
  bool at_end() const { return pos_ > text_.size(); }
  std::int32_t position() const { return static_cast<std::int32_t>(pos_); }

 private:
  const ShortString& text_;
  std::size_t pos_ = 1;  // 1-based
};

// Below this the next digit keeps the sum below 10^19 < 2^64.
constexpr std::uint64_t kWholeSumCeiling = 1000000000000000000;  // 10^18

// A whole number below 2^64 as the extended value it is exactly: no rounding, no flag.
template <class Real>
[[gnu::always_inline]] inline Real real_from_whole(std::uint64_t n) {
#if CERCHIO_HAS_X87
  // The x87 loads a 64-bit integer exactly (its significand holds 64 bits).
  if constexpr (std::is_same_v<Real, long double>) return static_cast<long double>(n);
#endif
  if (n == 0) return real_whole<Real>(0);
  const int shift = __builtin_clzll(n);
  return real_from_bits<Real>(bits_of_power_of_two(63 - shift, n << shift));
}

template <class Real>
[[gnu::always_inline]] inline Real scale(Real value, Real power, bool divide) {
  return settle_in_memory(divide ? value / power : value * power);
}

template <class Real, bool kWholeSum>
Real convert(const ShortString& text, std::int32_t& code) {
  Scanner scan(text);
  const Real zero = real_whole<Real>(0);
  const Real ten = real_whole<Real>(10);
  Real sum = zero;
  Real sign = real_whole<Real>(1);
  bool exponent_negative = false;
  std::int64_t exponent = 0;
  std::int64_t fraction_digits = 0;
  bool digit_seen = false;

  while (scan.take(' ') || scan.take('\t')) {
  }
  if (!scan.take('+') && scan.take('-')) sign = real_whole<Real>(-1);

  // The sum's steps, digit + sum times ten, are exact while the sum stays a whole number below
  // 2^64, and raise nothing: up to there it is kept as a whole number, and passed on to the steps
  // as the same value once one more digit could take it past 10^19.
  std::uint64_t whole = 0;
  bool in_whole_numbers = kWholeSum;
  // Inlined: with the software type the call would keep the sum in memory between digits.
  const auto take_digit = [&]() __attribute__((always_inline)) {
    if (in_whole_numbers && whole < kWholeSumCeiling) {
      whole = whole * 10 + static_cast<std::uint64_t>(scan.digit());
    } else {
      if (in_whole_numbers) {
        sum = real_from_whole<Real>(whole);
        in_whole_numbers = false;
      }
      sum = real_whole<Real>(scan.digit()) + sum * ten;
    }
    digit_seen = true;
    scan.advance();
  };
  while (scan.at_digit()) take_digit();
  if (scan.take('.')) {
    while (scan.at_digit()) {
      take_digit();
      ++fraction_digits;
    }
  }
  if (!digit_seen) {
    code = scan.position();
    return zero;
  }

  if (scan.take('E') || scan.take('e')) {
    if (!scan.take('+') && scan.take('-')) exponent_negative = true;
    if (!scan.at_digit()) {
      code = scan.position();
      return zero;
    }
    for (; scan.at_digit(); scan.advance()) {
      exponent = exponent * 10 + scan.digit();
      if (exponent > kExponentCeiling) exponent = kExponentCeiling;
    }
  }

  std::int64_t scaling;
  bool divide = true;
  if (exponent_negative) {
    scaling = exponent + fraction_digits;
  } else {
    scaling = exponent - fraction_digits;
    divide = scaling < 0;
    if (divide) scaling = -scaling;
  }

  if (in_whole_numbers) sum = real_from_whole<Real>(whole);
  Real value = sign * sum;
  if (scaling < kFirstInexactPowerOfTen) {
    // An exact power and a value below 2^64 (this way, or the steps' rounded sum of more digits,
    // at most 10^255): the product or quotient lies well inside the range and raises nothing that
    // traps, so there is no pending exception for a store to deliver.
    const Real power = tabled_power_of_ten<Real>(static_cast<std::int32_t>(scaling));
    value = divide ? value / power : value * power;
  } else {
    if (scaling > kFirstScalingStep) {
      value = scale(value, power_of_ten<Real>(kFirstScalingStep), divide);
      scaling -= kFirstScalingStep;
    }
    value = scale(value, power_of_ten<Real>(scaling), divide);
  }

  if (!scan.at_end()) {
    code = scan.position();
    return zero;
  }
  code = 0;
  return value;
}

}  // namespace

template <class Real>
Real val_real_in(const ShortString& text, std::int32_t& code) {
  return convert<Real, true>(text, code);
}

template <class Real>
Real val_real_by_steps_in(const ShortString& text, std::int32_t& code) {
  return convert<Real, false>(text, code);
}

#if defined(CERCHIO_CONVERSIONS_FOR_SOFT_EXTENDED)
template SoftExtended val_real_in<SoftExtended>(const ShortString&, std::int32_t&);
template SoftExtended val_real_by_steps_in<SoftExtended>(const ShortString&, std::int32_t&);
#else
template Extended val_real_in<Extended>(const ShortString&, std::int32_t&);
template Extended val_real_by_steps_in<Extended>(const ShortString&, std::int32_t&);
#endif

}  // namespace conversions

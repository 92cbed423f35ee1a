// The common case of each SoftExtended operation, inline: normal operands (integer bit set,
// exponent field neither 0 nor all ones) and a result that stays normal, and for comparisons,
// whole-number stores and truncation also zeros, which every digit loop meets. Anything else
// (denormals, infinities, NaNs, unsupported patterns, overflow, underflow, far-apart or
// deeply cancelling sums) goes to the general routine, which computes it from scratch. Both end in
// the same rounding step.
#pragma once

#include "extended/soft_extended.h"
#include "extended/soft_extended_rounding.h"
#include "extended/soft_extended_significands.h"
#include "extended/wide_unsigned.h"

namespace extended {
namespace soft_fast {

// The biased exponent of a normal value: neither 0 nor all ones.
[[gnu::always_inline]] constexpr std::uint64_t normal_exponent(SoftExtended x) {
  return static_cast<std::uint32_t>(x.biased_exponent() - 1) < 0x7FFE;
}

[[gnu::always_inline]] constexpr bool normal(SoftExtended x) {
  return normal_exponent(x) != 0 && (x.significand() >> 63) != 0;
}

[[gnu::always_inline]] constexpr bool zero(SoftExtended x) { return (x.biased_exponent() | x.significand()) == 0; }

// Both normal, tested with one branch.
[[gnu::always_inline]] constexpr bool both_normal(SoftExtended a, SoftExtended b) {
  return (normal_exponent(a) & normal_exponent(b) & ((a.significand() & b.significand()) >> 63)) != 0;
}

// The sum in 64-bit words: the smaller operand, aligned, splits into y_high:y_low exactly (up to a
// shift of 63 no bit is lost), and the result is the 128-bit sum or difference, renormalised.
[[gnu::always_inline]] inline bool add(SoftExtended a, SoftExtended b, bool negate_b, SoftExtended& out, std::uint8_t& flags) {
  if (!both_normal(a, b)) return false;
  const bool b_neg = b.sign_bit() != negate_b;
  const SoftExtended b_signed = SoftExtended::from_bits(
      static_cast<std::uint16_t>(b.biased_exponent() | (b_neg ? 0x8000 : 0)), b.significand());
  const bool a_big = a.biased_exponent() >= b.biased_exponent();
  const SoftExtended big = a_big ? a : b_signed;
  const SoftExtended small = a_big ? b_signed : a;
  const int shift = big.biased_exponent() - small.biased_exponent();
  if (shift > 63) return false;
  const std::uint64_t x = big.significand();
  const std::uint64_t y_high = small.significand() >> shift;
  const std::uint64_t y_low = (small.significand() << 1) << (63 - shift);  // 0 when nothing moved down
  std::int32_t biased = big.biased_exponent();
  bool negative = big.sign_bit();
  std::uint64_t high;
  std::uint64_t low;
  if (big.sign_bit() == small.sign_bit()) {
    unsigned long long sum;
    const bool carry = __builtin_add_overflow(x, y_high, &sum);
    // A carry moves everything down one place; the bit that leaves low stays as a sticky bit.
    high = carry ? (sum >> 1) | SoftExtended::kIntegerBit : sum;
    low = carry ? (sum << 63) | (y_low >> 1) | (y_low & 1) : y_low;
    biased += carry;
  } else {
    // x:0 - y_high:y_low. y exceeds x only with equal exponents, where y_low is 0 and the
    // difference changes sign.
    const bool borrow_low = y_low != 0;
    low = 0 - y_low;
    if (x < y_high) {
      high = y_high - x;
      negative = !negative;
    } else {
      high = x - y_high - borrow_low;
    }
    if (high == 0) {
      if (low != 0) return false;  // a cancellation down into the low word: rare, left general
      out = SoftExtended::zero(false);
      return true;
    }
    const int lz = __builtin_clzll(high);
    high = (high << lz) | ((low >> 1) >> (63 - lz));
    low <<= lz;
    biased -= lz;
  }
  out = soft_detail::round_pack<soft_detail::ExtendedFormat>(negative, biased, soft_detail::exact_words(high, low), flags);
  return true;
}

// Both operands normal: the result may still leave the normal range, which the rounding step handles.
[[gnu::always_inline]] constexpr SoftExtended multiply(SoftExtended a, SoftExtended b, std::uint8_t& flags) {
  const soft_detail::Product p = soft_detail::significand_product(a.significand(), b.significand());
  const std::int32_t biased = a.biased_exponent() + b.biased_exponent() - SoftExtended::kExponentBias + p.top;
  return soft_detail::round_pack<soft_detail::ExtendedFormat>(a.sign_bit() != b.sign_bit(), biased,
                                                             soft_detail::exact_words(p.high, p.low), flags);
}

[[gnu::always_inline]] inline SoftExtended divide(SoftExtended a, SoftExtended b, std::uint8_t& flags) {
  const soft_detail::Quotient q = soft_detail::significand_quotient(a.significand(), b.significand());
  const std::int32_t biased = a.biased_exponent() - b.biased_exponent() + SoftExtended::kExponentBias - q.shifted;
  return soft_detail::round_pack<soft_detail::ExtendedFormat>(a.sign_bit() != b.sign_bit(), biased, q.significand, flags);
}

// A zero and a normal operand: sums and products that start from zero meet them first.
[[gnu::always_inline]] inline bool add_zero(SoftExtended a, SoftExtended b, bool negate_b, SoftExtended& out) {
  if (zero(a) && normal(b)) {
    out = negate_b ? b.negated() : b;
    return true;
  }
  if (zero(b) && normal(a)) {
    out = a;
    return true;
  }
  return false;
}

[[gnu::always_inline]] constexpr bool multiply_zero(SoftExtended a, SoftExtended b, SoftExtended& out) {
  if (!(zero(a) && normal(b)) && !(zero(b) && normal(a))) return false;
  out = SoftExtended::zero(a.sign_bit() != b.sign_bit());
  return true;
}

// x toward zero, for a finite nonzero x whose significand weighs 2^(e - 63) per unit (for a denormal,
// whose significand is not normalised, any e below 0: it lies below one).
[[gnu::always_inline]] inline SoftExtended truncate_finite(SoftExtended x, int e, std::uint8_t& flags) {
  if (e >= 63) return x;
  if (e < 0) {
    flags |= kFpuInexact;
    return SoftExtended::zero(x.sign_bit());
  }
  const std::uint64_t fraction_bits = (std::uint64_t{1} << (63 - e)) - 1;
  if ((x.significand() & fraction_bits) != 0) flags |= kFpuInexact;
  return SoftExtended::from_bits(x.sign_exponent(), x.significand() & ~fraction_bits);
}

// The whole number nearest a finite significand s weighing 2^(e - 63), e at most 31, into `whole`
// if it fits in 32 bits; false, with no flag, if it does not.
[[gnu::always_inline]] inline bool round_to_int32(bool negative, int e, std::uint64_t s, std::int32_t& whole,
                                                  std::uint8_t& flags) {
  bool inexact;
  const std::uint64_t magnitude = soft_detail::round_to_whole(s, e, inexact);
  if (magnitude > (std::uint64_t{1} << 31) - !negative) return false;
  // A branch, not a merge: what the conversions store is nearly always a whole number already, and
  // leaving the flags alone keeps them off the path to the next operation.
  if (inexact) flags |= kFpuInexact;
  whole = negative ? static_cast<std::int32_t>(0 - magnitude) : static_cast<std::int32_t>(magnitude);
  return true;
}

}  // namespace soft_fast

[[gnu::always_inline]] inline SoftExtended soft_add(SoftExtended a, SoftExtended b, std::uint8_t& flags) {
  SoftExtended r;
  if (soft_fast::add(a, b, false, r, flags)) [[likely]] return r;
  if (soft_fast::add_zero(a, b, false, r)) return r;
  return soft_detail::add_general(a, b, false, flags);
}

[[gnu::always_inline]] inline SoftExtended soft_subtract(SoftExtended a, SoftExtended b, std::uint8_t& flags) {
  SoftExtended r;
  if (soft_fast::add(a, b, true, r, flags)) [[likely]] return r;
  if (soft_fast::add_zero(a, b, true, r)) return r;
  return soft_detail::add_general(a, b, true, flags);
}

[[gnu::always_inline]] constexpr SoftExtended soft_multiply(SoftExtended a, SoftExtended b, std::uint8_t& flags) {
  if (soft_fast::both_normal(a, b)) [[likely]] return soft_fast::multiply(a, b, flags);
  SoftExtended r;
  if (soft_fast::multiply_zero(a, b, r)) return r;
  return soft_detail::multiply_general(a, b, flags);
}

[[gnu::always_inline]] inline SoftExtended soft_divide(SoftExtended a, SoftExtended b, std::uint8_t& flags) {
  if (soft_fast::both_normal(a, b)) [[likely]] return soft_fast::divide(a, b, flags);
  return soft_detail::divide_general(a, b, flags);
}

[[gnu::always_inline]] inline SoftExtended soft_truncate(SoftExtended x, std::uint8_t& flags) {
  if (!soft_fast::normal(x)) [[unlikely]] {
    return soft_fast::zero(x) ? x : soft_detail::truncate_general(x, flags);
  }
  return soft_fast::truncate_finite(x, x.biased_exponent() - SoftExtended::kExponentBias, flags);
}

inline SoftExtended soft_fraction(SoftExtended x, std::uint8_t& flags) {
  const SoftExtended whole = soft_truncate(x, flags);
  return soft_subtract(x, whole, flags);
}

[[gnu::always_inline]] inline SoftOrdering soft_compare_fast(SoftExtended a, SoftExtended b, bool quiet,
                                                            std::uint8_t& flags) {
  const bool ordinary = soft_fast::both_normal(a, b) ||
                        ((soft_fast::normal(a) || soft_fast::zero(a)) && (soft_fast::normal(b) || soft_fast::zero(b)));
  if (!ordinary) [[unlikely]] return soft_detail::compare_general(a, b, quiet, flags);
  // Normal values and zeros order as sign and magnitude, the magnitude by exponent field, then
  // significand; zeros of either sign are equal. Compared a word at a time: 128-bit keys end up
  // spilled to memory in the middle of the caller's loop.
  const bool negative = a.sign_bit();
  if (negative != b.sign_bit()) {
    if ((a.biased_exponent() | b.biased_exponent() | a.significand() | b.significand()) == 0) return SoftOrdering::equal;
    return negative ? SoftOrdering::less : SoftOrdering::greater;
  }
  bool below;
  if (a.biased_exponent() != b.biased_exponent()) {
    below = a.biased_exponent() < b.biased_exponent();
  } else if (a.significand() != b.significand()) {
    below = a.significand() < b.significand();
  } else {
    return SoftOrdering::equal;
  }
  return below != negative ? SoftOrdering::less : SoftOrdering::greater;
}

inline SoftOrdering soft_compare_quiet(SoftExtended a, SoftExtended b, std::uint8_t& flags) {
  return soft_compare_fast(a, b, true, flags);
}

inline SoftOrdering soft_compare_signaling(SoftExtended a, SoftExtended b, std::uint8_t& flags) {
  return soft_compare_fast(a, b, false, flags);
}

constexpr SoftExtended soft_from_int64(std::int64_t i) {
  if (i == 0) return SoftExtended{};
  const bool negative = i < 0;
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i);
  const int shift = __builtin_clzll(magnitude);
  const auto biased = static_cast<std::uint16_t>(SoftExtended::kExponentBias + 63 - shift);
  return SoftExtended::from_bits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased), magnitude << shift);
}

[[gnu::always_inline]] inline std::int32_t soft_to_int32(SoftExtended x, std::uint8_t& flags) {
  const int e = x.biased_exponent() - SoftExtended::kExponentBias;
  std::int32_t whole;
  if (soft_fast::normal(x) && e >= 0 && e <= 30 && soft_fast::round_to_int32(x.sign_bit(), e, x.significand(), whole, flags))
      [[likely]] {
    return whole;
  }
  return soft_fast::zero(x) ? 0 : soft_detail::to_int32_general(x, flags);
}

}  // namespace extended

// The common case of each SoftExtended operation, inline: normal operands (integer bit set,
// exponent field neither 0 nor all ones) and a result that stays normal. Anything else (zeros,
// denormals, infinities, NaNs, unsupported patterns, overflow, underflow, a sum whose smaller
// term loses bits) goes to the general routine, which computes it from scratch.
#pragma once

#include "console/soft_extended.h"
#include "console/wide_unsigned.h"

namespace console {
namespace soft_fast {

inline bool normal(SoftExtended x) {
  return static_cast<std::uint16_t>(x.biased_exponent() - 1) < 0x7FFE && (x.significand() >> 63) != 0;
}

// Rounds the 128-bit m (bit 127 set) to 64 bits at biased exponent `biased` of the leading bit; false if
// the result leaves the normal range, which the general routine must then handle.
inline bool round_normal(bool negative, std::int32_t biased, uint128 m, SoftExtended& out, std::uint8_t& flags) {
  auto kept = static_cast<std::uint64_t>(m >> 64);
  const auto rest = static_cast<std::uint64_t>(m);
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  if (rest > kHalf || (rest == kHalf && (kept & 1) != 0)) {
    if (++kept == 0) {
      kept = kHalf;
      ++biased;
    }
  }
  if (biased < 1 || biased > 0x7FFE) return false;
  if (rest != 0) flags |= kSoftInexact;
  out = SoftExtended::from_bits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased), kept);
  return true;
}

inline bool add(SoftExtended a, SoftExtended b, bool negate_b, SoftExtended& out, std::uint8_t& flags) {
  if (!normal(a) || !normal(b)) return false;
  const bool a_neg = a.sign_bit();
  const bool b_neg = b.sign_bit() != negate_b;
  const bool a_big = a.biased_exponent() >= b.biased_exponent();
  const SoftExtended big = a_big ? a : b;
  const SoftExtended small = a_big ? b : a;
  const int shift = big.biased_exponent() - small.biased_exponent();
  // The general routine's layout (significands at bits 126..63): up to a shift of 63 nothing is lost.
  if (shift > 63) return false;
  const uint128 x = uint128{big.significand()} << 63;
  const uint128 y = (uint128{small.significand()} << 63) >> shift;
  bool negative = a_big ? a_neg : b_neg;
  uint128 sum;
  if (a_neg == b_neg) {
    sum = x + y;
  } else if (x >= y) {
    sum = x - y;
  } else {
    sum = y - x;
    negative = !negative;
  }
  if (sum == 0) {
    out = SoftExtended::zero(false);
    return true;
  }
  const int lz = leading_zeros128(sum);
  return round_normal(negative, big.biased_exponent() + 1 - lz, sum << lz, out, flags);
}

inline bool multiply(SoftExtended a, SoftExtended b, SoftExtended& out, std::uint8_t& flags) {
  if (!normal(a) || !normal(b)) return false;
  uint128 p = uint128{a.significand()} * b.significand();
  std::int32_t biased = a.biased_exponent() + b.biased_exponent() - SoftExtended::kExponentBias;
  if ((p >> 127) != 0) {
    ++biased;
  } else {
    p <<= 1;
  }
  return round_normal(a.sign_bit() != b.sign_bit(), biased, p, out, flags);
}

// One 128-by-64 division gives the 64 significand bits; the remainder decides the rounding.
inline bool divide(SoftExtended a, SoftExtended b, SoftExtended& out, std::uint8_t& flags) {
  if (!normal(a) || !normal(b)) return false;
  const std::uint64_t n = a.significand();
  const std::uint64_t d = b.significand();
  const bool shift_less = n >= d;
  const uint128 numerator = uint128{n} << (shift_less ? 63 : 64);
  std::uint64_t r;
  std::uint64_t q = divide_wide(numerator, d, r);
  std::int32_t biased = a.biased_exponent() - b.biased_exponent() + SoftExtended::kExponentBias - (shift_less ? 0 : 1);
  const std::uint64_t rest_to_half = d - r;  // r < d: compares 2r with d without overflow
  if (r > rest_to_half || (r == rest_to_half && (q & 1) != 0)) {
    if (++q == 0) {
      q = std::uint64_t{1} << 63;
      ++biased;
    }
  }
  if (biased < 1 || biased > 0x7FFE) return false;
  if (r != 0) flags |= kSoftInexact;
  out = SoftExtended::from_bits(static_cast<std::uint16_t>((a.sign_bit() != b.sign_bit() ? 0x8000 : 0) | biased), q);
  return true;
}

}  // namespace soft_fast

inline SoftExtended soft_add(SoftExtended a, SoftExtended b, std::uint8_t& flags) {
  SoftExtended r;
  if (soft_fast::add(a, b, false, r, flags)) [[likely]] return r;
  return soft_detail::add_general(a, b, false, flags);
}

inline SoftExtended soft_subtract(SoftExtended a, SoftExtended b, std::uint8_t& flags) {
  SoftExtended r;
  if (soft_fast::add(a, b, true, r, flags)) [[likely]] return r;
  return soft_detail::add_general(a, b, true, flags);
}

inline SoftExtended soft_multiply(SoftExtended a, SoftExtended b, std::uint8_t& flags) {
  SoftExtended r;
  if (soft_fast::multiply(a, b, r, flags)) [[likely]] return r;
  return soft_detail::multiply_general(a, b, flags);
}

inline SoftExtended soft_divide(SoftExtended a, SoftExtended b, std::uint8_t& flags) {
  SoftExtended r;
  if (soft_fast::divide(a, b, r, flags)) [[likely]] return r;
  return soft_detail::divide_general(a, b, flags);
}

inline SoftExtended soft_truncate(SoftExtended x, std::uint8_t& flags) {
  if (!soft_fast::normal(x)) return soft_detail::truncate_general(x, flags);
  const int e = x.biased_exponent() - SoftExtended::kExponentBias;
  if (e >= 63) return x;
  if (e < 0) {
    flags |= kSoftInexact;
    return SoftExtended::zero(x.sign_bit());
  }
  const std::uint64_t fraction_bits = (std::uint64_t{1} << (63 - e)) - 1;
  if ((x.significand() & fraction_bits) != 0) flags |= kSoftInexact;
  return SoftExtended::from_bits(x.sign_exponent(), x.significand() & ~fraction_bits);
}

inline SoftExtended soft_fraction(SoftExtended x, std::uint8_t& flags) {
  const SoftExtended whole = soft_truncate(x, flags);
  return soft_subtract(x, whole, flags);
}

inline SoftOrdering soft_compare_fast(SoftExtended a, SoftExtended b, bool quiet, std::uint8_t& flags) {
  if (!soft_fast::normal(a) || !soft_fast::normal(b)) return soft_detail::compare_general(a, b, quiet, flags);
  if (a.sign_bit() != b.sign_bit()) return a.sign_bit() ? SoftOrdering::less : SoftOrdering::greater;
  // Normal values of one sign order as their exponent and significand fields do.
  const uint128 ma = (uint128{a.biased_exponent()} << 64) | a.significand();
  const uint128 mb = (uint128{b.biased_exponent()} << 64) | b.significand();
  if (ma == mb) return SoftOrdering::equal;
  return (ma < mb) != a.sign_bit() ? SoftOrdering::less : SoftOrdering::greater;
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

inline std::int32_t soft_to_int32(SoftExtended x, std::uint8_t& flags) {
  const int e = x.biased_exponent() - SoftExtended::kExponentBias;
  if (!soft_fast::normal(x) || e < 0 || e > 30) return soft_detail::to_int32_general(x, flags);
  // Below 2^31 in magnitude: whole part and rounding bits both fit in the 64-bit significand.
  const int shift = 63 - e;
  const std::uint64_t s = x.significand();
  std::uint64_t magnitude = s >> shift;
  const std::uint64_t rest = s & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (magnitude & 1) != 0)) ++magnitude;
  if (magnitude > 0x7FFFFFFF) return soft_detail::to_int32_general(x, flags);
  if (rest != 0) flags |= kSoftInexact;
  return x.sign_bit() ? -static_cast<std::int32_t>(magnitude) : static_cast<std::int32_t>(magnitude);
}

}  // namespace console

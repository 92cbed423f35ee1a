// The four operations, every case. Each works on exact integers (a sum, a product, or a quotient
// with its remainder kept as far as the rounding asks) and rounds once, in round_pack.
#include "extended/soft_extended.h"
#include "extended/soft_extended_rounding.h"
#include "extended/soft_extended_significands.h"
#include "extended/soft_extended_unpacked.h"
#include "extended/soft_x87_nan_rules.h"

namespace extended {

using soft_detail::Kind;
using soft_detail::Unpacked;

namespace {

// m * 2^(exponent - 127), m with bit 127 set, rounded to the extended format.
SoftExtended round_pack(bool negative, std::int32_t exponent, uint128 m, std::uint8_t& flags) {
  return soft_detail::round_pack<soft_detail::ExtendedFormat>(
      negative, exponent + SoftExtended::kExponentBias,
      soft_detail::exact_words(static_cast<std::uint64_t>(m >> 64), static_cast<std::uint64_t>(m)), flags);
}

std::uint8_t denormal_flag(const Unpacked& a, const Unpacked& b) {
  return a.denormal || b.denormal ? kFpuDenormal : 0;
}

// a + b for finite or zero operands, with b's sign already as it enters the sum.
SoftExtended add_numbers(const Unpacked& a, const Unpacked& b, std::uint8_t& flags) {
  if (a.kind == Kind::zero && b.kind == Kind::zero) {
    // Rounding to nearest: a zero sum is negative only when both terms are.
    return SoftExtended::zero(a.negative && b.negative);
  }
  // Passing a lone nonzero term through round_pack normalises a pseudo-denormal.
  if (a.kind == Kind::zero) return round_pack(b.negative, b.exponent, uint128{b.significand} << 64, flags);
  if (b.kind == Kind::zero) return round_pack(a.negative, a.exponent, uint128{a.significand} << 64, flags);

  const Unpacked& big = a.exponent >= b.exponent ? a : b;
  const Unpacked& small = a.exponent >= b.exponent ? b : a;
  // Significands at bits 126..63: bit 127 takes a carry, and 63 bits below the last significand
  // bit keep every alignment exact up to a shift of 63; beyond it the lost bits stay as a sticky
  // bit far below the rounding position.
  const uint128 x = uint128{big.significand} << 63;
  const uint128 y = shift_right_sticky(uint128{small.significand} << 63, big.exponent - small.exponent);
  bool negative = big.negative;
  uint128 sum;
  if (big.negative == small.negative) {
    sum = x + y;
  } else if (x >= y) {
    sum = x - y;
  } else {  // only with equal exponents, where nothing was shifted out
    sum = y - x;
    negative = small.negative;
  }
  if (sum == 0) return SoftExtended::zero(false);
  const int lz = leading_zeros128(sum);
  return round_pack(negative, big.exponent + 1 - lz, sum << lz, flags);
}

}  // namespace

SoftExtended soft_detail::add_general(SoftExtended a, SoftExtended b, bool negate_b, std::uint8_t& flags) {
  const Unpacked ua = soft_detail::unpack(a);
  Unpacked ub = soft_detail::unpack(b);
  if (is_nan_or_unsupported(ua.kind) || is_nan_or_unsupported(ub.kind)) {
    return soft_detail::propagate_nan(a, ua.kind, b, ub.kind, flags);
  }
  ub.negative ^= negate_b;
  if (ua.kind == Kind::infinity || ub.kind == Kind::infinity) {
    if (ua.kind == Kind::infinity && ub.kind == Kind::infinity && ua.negative != ub.negative) {
      return soft_detail::invalid_operation(flags);
    }
    flags |= denormal_flag(ua, ub);
    return SoftExtended::infinity(ua.kind == Kind::infinity ? ua.negative : ub.negative);
  }
  flags |= denormal_flag(ua, ub);
  return add_numbers(ua, ub, flags);
}

SoftExtended soft_detail::multiply_general(SoftExtended a, SoftExtended b, std::uint8_t& flags) {
  const Unpacked ua = soft_detail::unpack(a);
  const Unpacked ub = soft_detail::unpack(b);
  if (is_nan_or_unsupported(ua.kind) || is_nan_or_unsupported(ub.kind)) {
    return soft_detail::propagate_nan(a, ua.kind, b, ub.kind, flags);
  }
  const bool negative = ua.negative != ub.negative;
  if (ua.kind == Kind::infinity || ub.kind == Kind::infinity) {
    if (ua.kind == Kind::zero || ub.kind == Kind::zero) {
      return soft_detail::invalid_operation(flags);
    }
    flags |= denormal_flag(ua, ub);
    return SoftExtended::infinity(negative);
  }
  flags |= denormal_flag(ua, ub);
  if (ua.kind == Kind::zero || ub.kind == Kind::zero) return SoftExtended::zero(negative);
  const soft_detail::Product p = soft_detail::significand_product(ua.significand, ub.significand);
  return soft_detail::round_pack<soft_detail::ExtendedFormat>(
      negative, ua.exponent + ub.exponent + p.top + SoftExtended::kExponentBias, soft_detail::exact_words(p.high, p.low),
      flags);
}

SoftExtended soft_detail::divide_general(SoftExtended a, SoftExtended b, std::uint8_t& flags) {
  const Unpacked ua = soft_detail::unpack(a);
  const Unpacked ub = soft_detail::unpack(b);
  if (is_nan_or_unsupported(ua.kind) || is_nan_or_unsupported(ub.kind)) {
    return soft_detail::propagate_nan(a, ua.kind, b, ub.kind, flags);
  }
  const bool negative = ua.negative != ub.negative;
  if ((ua.kind == Kind::infinity && ub.kind == Kind::infinity) ||
      (ua.kind == Kind::zero && ub.kind == Kind::zero)) {
    return soft_detail::invalid_operation(flags);
  }
  if (ub.kind == Kind::zero) {
    // A finite dividend over zero: the zero divide outranks a denormal dividend.
    if (ua.kind == Kind::finite) flags |= kFpuZeroDivide;
    return SoftExtended::infinity(negative);
  }
  flags |= denormal_flag(ua, ub);
  if (ua.kind == Kind::infinity) return SoftExtended::infinity(negative);
  if (ua.kind == Kind::zero || ub.kind == Kind::infinity) return SoftExtended::zero(negative);

  const soft_detail::Quotient q = soft_detail::significand_quotient(ua.significand, ub.significand);
  return soft_detail::round_pack<soft_detail::ExtendedFormat>(
      negative, ua.exponent - ub.exponent - q.shifted + SoftExtended::kExponentBias, q.significand, flags);
}

}  // namespace extended

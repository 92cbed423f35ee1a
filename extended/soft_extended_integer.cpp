// Whole numbers: the store to a 32-bit integer, and truncation toward zero.
#include "extended/soft_extended.h"
#include "extended/soft_extended_unpacked.h"

namespace extended {

using soft_detail::Kind;

std::int32_t soft_detail::to_int32_general(SoftExtended x, std::uint8_t& flags) {
  constexpr std::int32_t kIntegerIndefinite = INT32_MIN;
  const soft_detail::Unpacked u = soft_detail::unpack(x);
  if (u.kind == Kind::zero) return 0;
  if (u.kind != Kind::finite) {
    flags |= kFpuInvalid;
    return kIntegerIndefinite;
  }
  // fist takes a denormal without the denormal-operand flag.
  if (u.exponent > 31) {
    flags |= kFpuInvalid;
    return kIntegerIndefinite;
  }
  bool inexact = false;
  const auto magnitude = static_cast<std::uint64_t>(shift_right_round_even(u.significand, 63 - u.exponent, inexact));
  if (magnitude > (u.negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1)) {
    flags |= kFpuInvalid;
    return kIntegerIndefinite;
  }
  if (inexact) flags |= kFpuInexact;
  return u.negative ? static_cast<std::int32_t>(0 - magnitude) : static_cast<std::int32_t>(magnitude);
}

SoftExtended soft_detail::truncate_general(SoftExtended x, std::uint8_t& flags) {
  const soft_detail::Unpacked u = soft_detail::unpack(x);
  if (is_nan_or_unsupported(u.kind)) return soft_detail::propagate_nan(x, u.kind, flags);
  if (u.kind != Kind::finite) return x;
  if (u.denormal) flags |= kFpuDenormal;
  if (u.exponent < 0) {
    flags |= kFpuInexact;
    return SoftExtended::zero(u.negative);
  }
  std::uint64_t whole = u.significand;
  if (u.exponent < 63) {
    const std::uint64_t fraction_bits = (std::uint64_t{1} << (63 - u.exponent)) - 1;
    if ((whole & fraction_bits) != 0) flags |= kFpuInexact;
    whole &= ~fraction_bits;
  }
  return SoftExtended::from_bits(
      static_cast<std::uint16_t>((u.negative ? 0x8000 : 0) | (u.exponent + SoftExtended::kExponentBias)), whole);
}

}  // namespace extended

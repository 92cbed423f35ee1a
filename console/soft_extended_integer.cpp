// Whole numbers: loads from integers, the store to a 32-bit integer, and truncation toward zero
// with the fraction part that goes with it.
#include "console/soft_extended.h"
#include "console/soft_extended_unpacked.h"

namespace console {

using soft_detail::Kind;

// Shifts the leading one bit up to bit 63 and sets the exponent to match: -5 has magnitude 5,
// shift 61 and exponent kExponentBias + 2. A 64-bit significand holds every int64 exactly, so
// there is no rounding to flag.
SoftExtended soft_from_int64(std::int64_t i) {
  if (i == 0) return SoftExtended{};
  const bool negative = i < 0;
  // Negated as unsigned, because INT64_MIN has no positive counterpart; its magnitude comes out as
  // 2^63.
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i);
  const int shift = leading_zeros64(magnitude);
  const auto biased = static_cast<std::uint16_t>(SoftExtended::kExponentBias + 63 - shift);
  return SoftExtended::from_bits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased), magnitude << shift);
}

SoftExtended soft_from_int32(std::int32_t i) { return soft_from_int64(i); }

std::int32_t soft_to_int32(SoftExtended x, std::uint8_t& flags) {
  constexpr std::int32_t kIntegerIndefinite = INT32_MIN;
  const soft_detail::Unpacked u = soft_detail::unpack(x);
  if (u.kind == Kind::zero) return 0;
  if (u.kind != Kind::finite) {
    flags |= kSoftInvalid;
    return kIntegerIndefinite;
  }
  // fist takes a denormal without the denormal-operand flag.
  if (u.exponent > 31) {
    flags |= kSoftInvalid;
    return kIntegerIndefinite;
  }
  bool inexact = false;
  const auto magnitude = static_cast<std::uint64_t>(shift_right_round_even(u.significand, 63 - u.exponent, inexact));
  // Tested after rounding, which can carry past the limit: 2147483647.5 becomes 2^31 and is
  // invalid, while -2147483647.5 becomes -2^31 and fits.
  if (magnitude > (u.negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1)) {
    flags |= kSoftInvalid;
    return kIntegerIndefinite;
  }
  if (inexact) flags |= kSoftInexact;
  return u.negative ? static_cast<std::int32_t>(0 - magnitude) : static_cast<std::int32_t>(magnitude);
}

SoftExtended soft_truncate(SoftExtended x, std::uint8_t& flags) {
  const soft_detail::Unpacked u = soft_detail::unpack(x);
  if (is_nan_or_unsupported(u.kind)) return soft_detail::propagate_nan(x, u.kind, flags);
  if (u.kind != Kind::finite) return x;
  if (u.denormal) flags |= kSoftDenormal;
  // Below 1 in magnitude nothing whole is left, but the sign stays: -0.75 gives -0.
  if (u.exponent < 0) {
    flags |= kSoftInexact;
    return SoftExtended::zero(u.negative);
  }
  std::uint64_t whole = u.significand;
  // From 2^63 up there are no fraction bits to clear. For 5.75 the exponent is 2, so the low 61
  // bits go and 5 remains.
  if (u.exponent < 63) {
    const std::uint64_t fraction_bits = (std::uint64_t{1} << (63 - u.exponent)) - 1;
    if ((whole & fraction_bits) != 0) flags |= kSoftInexact;
    whole &= ~fraction_bits;
  }
  return SoftExtended::from_bits(
      static_cast<std::uint16_t>((u.negative ? 0x8000 : 0) | (u.exponent + SoftExtended::kExponentBias)), whole);
}

// Truncation raises inexact for a finite value with a fraction, so 5.75 gives 0.75 with that flag
// set although the subtraction itself is exact.
SoftExtended soft_fraction(SoftExtended x, std::uint8_t& flags) {
  return soft_subtract(x, soft_truncate(x, flags), flags);
}

}  // namespace console

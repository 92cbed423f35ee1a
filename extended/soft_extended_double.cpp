// Loading a double into the extended format (exact) and storing an extended value into a double
// (rounded to nearest at 53 bits, with the double's own exponent range and denormals).
#include <cstring>

#include "extended/soft_extended.h"
#include "extended/soft_extended_rounding.h"
#include "extended/soft_extended_unpacked.h"
#include "extended/soft_x87_nan_rules.h"

namespace extended {

using soft_detail::DoubleFormat;
using soft_detail::Kind;

namespace {

double from_bits(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

}  // namespace

SoftExtended soft_from_double(double d, std::uint8_t& flags) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  const std::uint16_t sign = (bits & DoubleFormat::kSign) != 0 ? 0x8000 : 0;
  const auto e = static_cast<std::int32_t>(bits >> 52 & DoubleFormat::kAllOnes);
  const std::uint64_t fraction = bits & DoubleFormat::kFraction;
  if (e == DoubleFormat::kAllOnes) {
    if (fraction == 0) return SoftExtended::infinity(sign != 0);
    return soft_detail::nan_from_double(sign != 0, fraction, flags);
  }
  if (e == 0) {
    if (fraction == 0) return SoftExtended::from_bits(sign, 0);
    flags |= kFpuDenormal;
    const int shift = leading_zeros64(fraction);
    // fraction * 2^(1 - 1023 - 52), normalised so its top bit is the integer bit.
    const std::int32_t exponent = 1 - DoubleFormat::kBias - 52 + 63 - shift;
    return SoftExtended::from_bits(static_cast<std::uint16_t>(sign | (exponent + SoftExtended::kExponentBias)),
                                   fraction << shift);
  }
  return SoftExtended::from_bits(static_cast<std::uint16_t>(sign | (e - DoubleFormat::kBias + SoftExtended::kExponentBias)),
                                 SoftExtended::kIntegerBit | (fraction << 11));
}

double soft_to_double(SoftExtended x, std::uint8_t& flags) {
  const soft_detail::Unpacked u = soft_detail::unpack(x);
  switch (u.kind) {
    case Kind::unsupported:
      flags |= kFpuInvalid;
      return from_bits(soft_detail::kDoubleIndefinite);
    case Kind::signaling_nan:
    case Kind::quiet_nan:
      return from_bits(soft_detail::double_from_nan(x, u.kind, flags));
    case Kind::infinity:
      return from_bits(DoubleFormat::pack(u.negative, DoubleFormat::kAllOnes, 0));
    case Kind::zero:
      return from_bits(DoubleFormat::pack(u.negative, 0, 0));
    case Kind::finite:
      break;
  }
  // The significand's 64 bits at the top of high:low, the double's rounding takes 53 of them.
  return from_bits(soft_detail::round_pack<DoubleFormat>(u.negative, u.exponent + DoubleFormat::kBias,
                                                         soft_detail::exact_words(u.significand, 0), flags));
}

}  // namespace extended

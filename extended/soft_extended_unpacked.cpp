// Unpacking an operand into its working form.
#include "extended/soft_extended_unpacked.h"

namespace extended::soft_detail {

// Raises no flag itself and only records `denormal`, since callers differ on reporting it.
// Exponent and significand stay 0 unless the kind is finite.
Unpacked unpack(SoftExtended x) {
  Unpacked u{};
  u.negative = x.sign_bit();
  const std::uint16_t e = x.biased_exponent();
  const std::uint64_t s = x.significand();
  const bool integer_bit = (s & SoftExtended::kIntegerBit) != 0;
  if (e == SoftExtended::kExponentAllOnes) {
    if (!integer_bit) {
      u.kind = Kind::unsupported;
    } else if ((s << 1) == 0) {
      u.kind = Kind::infinity;
    } else {
      u.kind = (s & SoftExtended::kQuietBit) != 0 ? Kind::quiet_nan : Kind::signaling_nan;
    }
    return u;
  }
  if (e == 0) {
    if (s == 0) {
      u.kind = Kind::zero;
      return u;
    }
    // Denormals and pseudo-denormals both weigh 2^(1 - bias - 63) per unit.
    const int shift = leading_zeros64(s);
    u.kind = Kind::finite;
    u.denormal = true;
    u.significand = s << shift;
    // The smallest denormal, s = 1, shifts by 63 and gets exponent 1 - 16383 - 63 = -16445.
    u.exponent = 1 - SoftExtended::kExponentBias - shift;
    return u;
  }
  // Turning away a clear integer bit here, even when s is 0, keeps bit 63 set in every finite
  // result.
  if (!integer_bit) {
    u.kind = Kind::unsupported;
    return u;
  }
  u.kind = Kind::finite;
  u.significand = s;
  u.exponent = e - SoftExtended::kExponentBias;
  return u;
}

}  // namespace extended::soft_detail

// Unpacking, NaN propagation and the one rounding that every arithmetic result goes through.
#include "extended/soft_extended_unpacked.h"

namespace extended::soft_detail {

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
    u.exponent = 1 - SoftExtended::kExponentBias - shift;
    return u;
  }
  if (!integer_bit) {
    u.kind = Kind::unsupported;
    return u;
  }
  u.kind = Kind::finite;
  u.significand = s;
  u.exponent = e - SoftExtended::kExponentBias;
  return u;
}

namespace {

SoftExtended quieted(SoftExtended x) {
  return SoftExtended::from_bits(x.sign_exponent(), x.significand() | SoftExtended::kQuietBit);
}

bool is_nan(Kind k) { return k == Kind::quiet_nan || k == Kind::signaling_nan; }

}  // namespace

SoftExtended propagate_nan(SoftExtended a, Kind ka, SoftExtended b, Kind kb, std::uint8_t& flags) {
  if (ka == Kind::unsupported || kb == Kind::unsupported) {
    flags |= kFpuInvalid;
    return SoftExtended::indefinite();
  }
  if (ka == Kind::signaling_nan || kb == Kind::signaling_nan) flags |= kFpuInvalid;
  if (!is_nan(kb)) return quieted(a);
  if (!is_nan(ka)) return quieted(b);
  if (ka != kb) return quieted(ka == Kind::quiet_nan ? a : b);
  if (a.significand() != b.significand()) return quieted(a.significand() > b.significand() ? a : b);
  return quieted(a.sign_bit() ? b : a);
}

SoftExtended propagate_nan(SoftExtended x, Kind kx, std::uint8_t& flags) {
  if (kx == Kind::unsupported) {
    flags |= kFpuInvalid;
    return SoftExtended::indefinite();
  }
  if (kx == Kind::signaling_nan) flags |= kFpuInvalid;
  return quieted(x);
}

SoftExtended round_pack(bool negative, std::int32_t exponent, uint128 m, std::uint8_t& flags) {
  const std::uint16_t sign = negative ? 0x8000 : 0;
  std::int32_t biased = exponent + SoftExtended::kExponentBias;
  // Below the normal range the significand keeps fewer bits: those from the denormal position on.
  const int extra = biased < 1 ? 1 - biased : 0;
  bool inexact = false;
  uint128 kept = shift_right_round_even(m, 64 + extra, inexact);
  if (extra == 0) {
    if (kept >> 64 != 0) {  // rounded up to the next power of two
      kept >>= 1;
      ++biased;
    }
    if (biased >= SoftExtended::kExponentAllOnes) {
      flags |= kFpuOverflow | kFpuInexact;
      return SoftExtended::infinity(negative);
    }
    if (inexact) flags |= kFpuInexact;
    return SoftExtended::from_bits(static_cast<std::uint16_t>(sign | biased), static_cast<std::uint64_t>(kept));
  }
  if (inexact) {
    // Tiny after rounding: below the smallest normal even with 64 bits at this exponent. Only a
    // value just under it, whose 64-bit rounding carries into the next power of two, escapes.
    bool unused;
    const bool carries = biased == 0 && (shift_right_round_even(m, 64, unused) >> 64) != 0;
    flags |= carries ? kFpuInexact : kFpuInexact | kFpuUnderflow;
  }
  // A denormal that rounds up into the integer bit is the smallest normal, exponent field 1.
  const auto s = static_cast<std::uint64_t>(kept);
  const std::uint16_t field = (s & SoftExtended::kIntegerBit) != 0 ? 1 : 0;
  return SoftExtended::from_bits(static_cast<std::uint16_t>(sign | field), s);
}

}  // namespace extended::soft_detail

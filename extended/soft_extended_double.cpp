// Loading a double into the extended format (exact) and storing an extended value into a double
// (rounded to nearest at 53 bits, with the double's own exponent range and denormals).
#include <cstring>

#include "extended/soft_extended.h"
#include "extended/soft_extended_unpacked.h"

namespace extended {

using soft_detail::Kind;

namespace {

constexpr std::int32_t kDoubleBias = 1023;
constexpr std::uint64_t kDoubleExponentMask = 0x7FF0000000000000;
constexpr std::uint64_t kDoubleFractionMask = 0x000FFFFFFFFFFFFF;
constexpr std::uint64_t kDoubleSign = std::uint64_t{1} << 63;
constexpr std::uint64_t kDoubleQuietBit = std::uint64_t{1} << 51;
constexpr std::uint64_t kDoubleIndefinite = 0xFFF8000000000000;

double from_bits(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

}  // namespace

SoftExtended soft_from_double(double d, std::uint8_t& flags) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  const std::uint16_t sign = (bits & kDoubleSign) != 0 ? 0x8000 : 0;
  const auto e = static_cast<std::int32_t>((bits & kDoubleExponentMask) >> 52);
  const std::uint64_t fraction = bits & kDoubleFractionMask;
  if (e == 0x7FF) {
    if (fraction == 0) return SoftExtended::infinity(sign != 0);
    if ((fraction & kDoubleQuietBit) == 0) flags |= kFpuInvalid;
    return SoftExtended::from_bits(sign | SoftExtended::kExponentAllOnes,
                                   SoftExtended::kIntegerBit | SoftExtended::kQuietBit | (fraction << 11));
  }
  if (e == 0) {
    if (fraction == 0) return SoftExtended::from_bits(sign, 0);
    flags |= kFpuDenormal;
    const int shift = leading_zeros64(fraction);
    // fraction * 2^(1 - 1023 - 52), normalised so its top bit is the integer bit.
    const std::int32_t exponent = 1 - kDoubleBias - 52 + 63 - shift;
    return SoftExtended::from_bits(static_cast<std::uint16_t>(sign | (exponent + SoftExtended::kExponentBias)),
                                   fraction << shift);
  }
  return SoftExtended::from_bits(static_cast<std::uint16_t>(sign | (e - kDoubleBias + SoftExtended::kExponentBias)),
                                 SoftExtended::kIntegerBit | (fraction << 11));
}

double soft_to_double(SoftExtended x, std::uint8_t& flags) {
  const soft_detail::Unpacked u = soft_detail::unpack(x);
  const std::uint64_t sign = u.negative ? kDoubleSign : 0;
  switch (u.kind) {
    case Kind::unsupported:
      flags |= kFpuInvalid;
      return from_bits(kDoubleIndefinite);
    case Kind::signaling_nan:
    case Kind::quiet_nan:
      if (u.kind == Kind::signaling_nan) flags |= kFpuInvalid;
      // The top fraction bits carry over; the rest are cut, not rounded.
      return from_bits(sign | kDoubleExponentMask | kDoubleQuietBit | ((x.significand() << 1) >> 12));
    case Kind::infinity:
      return from_bits(sign | kDoubleExponentMask);
    case Kind::zero:
      return from_bits(sign);
    case Kind::finite:
      break;
  }
  std::int32_t biased = u.exponent + kDoubleBias;
  const int extra = biased < 1 ? 1 - biased : 0;
  bool inexact = false;
  std::uint64_t kept = static_cast<std::uint64_t>(shift_right_round_even(u.significand, 11 + extra, inexact));
  if (extra == 0) {
    if (kept >> 53 != 0) {
      kept >>= 1;
      ++biased;
    }
    if (biased >= 0x7FF) {
      flags |= kFpuOverflow | kFpuInexact;
      return from_bits(sign | kDoubleExponentMask);
    }
    if (inexact) flags |= kFpuInexact;
    return from_bits(sign | (static_cast<std::uint64_t>(biased) << 52) | (kept & kDoubleFractionMask));
  }
  if (inexact) {
    bool unused;
    const bool carries = biased == 0 && (shift_right_round_even(u.significand, 11, unused) >> 53) != 0;
    flags |= carries ? kFpuInexact : kFpuInexact | kFpuUnderflow;
  }
  // A denormal that rounds up into bit 52 lands on the smallest normal's exponent field by itself.
  return from_bits(sign | kept);
}

}  // namespace extended

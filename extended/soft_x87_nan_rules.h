// The x87's choices where the arithmetic itself leaves one open, written once for every operation
// of the software type: which NaN an operation with NaN operands gives, which NaNs a comparison
// refuses, how a NaN is quieted and carried between the extended format and the double, and the
// default results of an invalid operation ("indefinite") in each format an operation can deliver.
#pragma once

#include <cstdint>

#include "extended/fpu_fields.h"
#include "extended/soft_extended_rounding.h"
#include "extended/soft_extended_unpacked.h"
#include "extended/soft_extended_value.h"

namespace extended::soft_detail {

// The indefinites: a negative quiet NaN with nothing but the quiet bit, and the integer
// indefinite, the most negative integer.
inline constexpr SoftExtended kExtendedIndefinite =
    SoftExtended::from_bits(0xFFFF, SoftExtended::kIntegerBit | SoftExtended::kQuietBit);
inline constexpr std::uint64_t kDoubleIndefinite = 0xFFF8000000000000;
inline constexpr std::int32_t kInt32Indefinite = INT32_MIN;

inline constexpr std::uint64_t kDoubleQuietBit = std::uint64_t{1} << 51;
inline constexpr std::uint64_t kDoubleExponentField = std::uint64_t{DoubleFormat::kAllOnes} << 52;

// An invalid operation with the exception masked: the flag, and the indefinite for a result.
constexpr SoftExtended invalid_operation(std::uint8_t& flags) {
  flags |= kFpuInvalid;
  return kExtendedIndefinite;
}

constexpr SoftExtended quieted(SoftExtended x) {
  return SoftExtended::from_bits(x.sign_exponent(), x.significand() | SoftExtended::kQuietBit);
}

constexpr bool is_nan(Kind k) { return k == Kind::quiet_nan || k == Kind::signaling_nan; }

// The result of an operation with at least one NaN or unsupported operand: an unsupported one
// gives the indefinite; otherwise a quiet NaN operand wins over a signalling one, and between two
// of the same kind the larger significand, then the positive sign. A signalling NaN is returned
// quieted, with the invalid flag.
constexpr SoftExtended propagate_nan(SoftExtended a, Kind ka, SoftExtended b, Kind kb, std::uint8_t& flags) {
  if (ka == Kind::unsupported || kb == Kind::unsupported) return invalid_operation(flags);
  if (ka == Kind::signaling_nan || kb == Kind::signaling_nan) flags |= kFpuInvalid;
  if (!is_nan(kb)) return quieted(a);
  if (!is_nan(ka)) return quieted(b);
  if (ka != kb) return quieted(ka == Kind::quiet_nan ? a : b);
  if (a.significand() != b.significand()) return quieted(a.significand() > b.significand() ? a : b);
  return quieted(a.sign_bit() ? b : a);
}

constexpr SoftExtended propagate_nan(SoftExtended x, Kind kx, std::uint8_t& flags) {
  if (kx == Kind::unsupported) return invalid_operation(flags);
  if (kx == Kind::signaling_nan) flags |= kFpuInvalid;
  return quieted(x);
}

// Whether a comparison refuses an operand of kind k as an invalid operation: fucom (`quiet`) only
// a signalling NaN or an unsupported pattern, fcom any NaN as well. Either way the operands are
// unordered.
constexpr bool comparison_refuses(Kind k, bool quiet) {
  return k == Kind::unsupported || k == Kind::signaling_nan || (!quiet && k == Kind::quiet_nan);
}

// A NaN stored to a double: quieted, the top fraction bits carried over and the rest cut, not
// rounded. A signalling one raises the invalid flag.
constexpr std::uint64_t double_from_nan(SoftExtended x, Kind kx, std::uint8_t& flags) {
  if (kx == Kind::signaling_nan) flags |= kFpuInvalid;
  const std::uint64_t sign = x.sign_bit() ? DoubleFormat::kSign : 0;
  return sign | kDoubleExponentField | kDoubleQuietBit | ((x.significand() << 1) >> 12);
}

// A double NaN loaded: quieted, its fraction at the top of the significand.
constexpr SoftExtended nan_from_double(bool negative, std::uint64_t fraction, std::uint8_t& flags) {
  if ((fraction & kDoubleQuietBit) == 0) flags |= kFpuInvalid;
  return SoftExtended::from_bits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | SoftExtended::kExponentAllOnes),
                                 SoftExtended::kIntegerBit | SoftExtended::kQuietBit | (fraction << 11));
}

}  // namespace extended::soft_detail

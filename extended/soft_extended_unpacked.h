// The working form of a SoftExtended operand, shared by the operations: its class, and for a
// finite nonzero value a normalised significand with an unbounded exponent, so that denormals and
// pseudo-denormals need no case of their own past unpacking.
#pragma once

#include <cstdint>

#include "extended/soft_extended.h"
#include "extended/wide_unsigned.h"

namespace extended::soft_detail {

enum class Kind : std::uint8_t {
  zero,
  finite,        // nonzero: normal, denormal or pseudo-denormal
  infinity,
  quiet_nan,
  signaling_nan,
  unsupported,  // unnormals, pseudo-infinities, pseudo-NaNs: the x87 refuses them as operands
};

struct Unpacked {
  Kind kind;
  bool negative;
  bool denormal;          // exponent field 0 with a nonzero significand: the denormal-operand flag
  std::int32_t exponent;  // finite: value = significand * 2^(exponent - 63)
  std::uint64_t significand;  // finite: bit 63 set
};

Unpacked unpack(SoftExtended x);

constexpr bool is_nan_or_unsupported(Kind k) {
  return k == Kind::quiet_nan || k == Kind::signaling_nan || k == Kind::unsupported;
}

// The result of an operation with at least one NaN or unsupported operand: an unsupported one
// gives the indefinite; otherwise a quiet NaN operand wins over a signalling one, and between two
// of the same kind the larger significand, then the positive sign. A signalling NaN is returned
// quieted, with the invalid flag.
SoftExtended propagate_nan(SoftExtended a, Kind ka, SoftExtended b, Kind kb, std::uint8_t& flags);
SoftExtended propagate_nan(SoftExtended x, Kind kx, std::uint8_t& flags);

// Rounds m * 2^(exponent - 127) (m with bit 127 set) to the extended format: to nearest even at
// 64 bits, or at the denormal position below the normal range. Overflow gives an infinity.
// Underflow is flagged when the result is tiny after rounding (as though the exponent had no
// lower bound) and inexact, which is what the x87 does with underflow masked.
SoftExtended round_pack(bool negative, std::int32_t exponent, uint128 m, std::uint8_t& flags);

}  // namespace extended::soft_detail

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

}  // namespace extended::soft_detail

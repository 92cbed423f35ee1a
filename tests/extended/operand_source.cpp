/*
 * Builds operand pairs for checking the extended arithmetic, drawing on the pseudo-random stream
 * whose state the object keeps. The first operand gets a weighted exponent and significand; the
 * second is often placed relative to it so that the result lands on a rounding or range edge.
 * Conversions then have the first operand reshaped into the form they read.
 */
#include "tests/extended/operand_source.h"

namespace soft_check {
namespace {

constexpr std::uint64_t kInteger = std::uint64_t{1} << 63;
constexpr std::int32_t kBias = 16383;

// Without this cut-off an exponent of 0x8001 would spill into the sign bit and read as a negative
// number with exponent 1; here it becomes 0x7FFF.
std::uint16_t clamp_exponent(std::int64_t e) {
  if (e < 0) return 0;
  if (e > 0x7FFF) return 0x7FFF;
  return static_cast<std::uint16_t>(e);
}

}  // namespace

std::uint64_t OperandSource::significand() {
  switch (below(8)) {
    case 0: return kInteger;
    case 1: return ~std::uint64_t{0};
    case 2: return kInteger | (next() >> below(64));                      // few low bits
    case 3: return kInteger | ((next() << below(64)) & ~kInteger);        // trailing zeros
    case 4: return ~std::uint64_t{0} << below(64);                        // ones, then zeros
    case 5: return kInteger | (std::uint64_t{1} << below(63)) | (below(2) ? 0 : 1);
    case 6: return next();                                                // integer bit at random
    default: return next() | kInteger;
  }
}

std::uint16_t OperandSource::exponent() {
  switch (below(7)) {
    case 0: return static_cast<std::uint16_t>(below(70));                   // denormals, bottom edge
    case 1: return static_cast<std::uint16_t>(0x7FFF - below(70));          // top edge, infinities and NaNs
    case 2: return static_cast<std::uint16_t>(kBias - 70 + below(140));     // around 1
    case 3: return static_cast<std::uint16_t>(kBias - 1100 + below(140));   // double's bottom
    case 4: return static_cast<std::uint16_t>(kBias + 960 + below(140));    // double's top
    default: return static_cast<std::uint16_t>(below(0x8000));
  }
}

Operands OperandSource::operands(Op op) {
  Operands in{};
  const std::uint16_t sign_a = below(2) ? 0x8000 : 0;
  const std::uint16_t sign_b = below(2) ? 0x8000 : 0;
  if (below(16) == 0) {  // raw bits: unnormals, pseudo-denormals, NaNs of every kind
    in = Operands{static_cast<std::uint16_t>(next()), next(), static_cast<std::uint16_t>(next()), next()};
    // Leaves before the shaping by op below, so conversions meet raw bits too.
    return in;
  }
  const std::uint16_t ea = exponent();
  in.a_sign_exponent = sign_a | ea;
  in.a_significand = ea == 0 ? significand() & ~kInteger : significand() | (below(32) ? kInteger : 0);
  // The product wraps modulo 2^64: 2 * 2^63 is 0. The choices are thus 0, 2^62 and 2^63, which
  // give zeros, infinities and other special patterns.
  if (below(8) == 0) in.a_significand = ea == 0 || ea == 0x7FFF ? below(3) * (kInteger >> below(2)) : in.a_significand;

  std::int64_t eb = exponent();
  switch (below(4)) {
    case 0: eb = ea - 70 + static_cast<std::int64_t>(below(140)); break;  // sums near ties
    case 1:  // products near the edges of the range
      // A product's exponent field is about ea + eb - kBias, so this aims it within 3 of 0x7FFE or
      // 1. With ea = kBias and the top edge, eb runs from 0x7FFB to 0x8001, hence the signed
      // 64-bit eb until it is clamped.
      eb = (below(2) ? 0x7FFE : 1) + kBias - ea - 3 + static_cast<std::int64_t>(below(7));
      break;
    case 2:  // quotients near the edges of the range
      eb = ea - (below(2) ? 0x7FFE : 1) + kBias - 3 + static_cast<std::int64_t>(below(7));
      break;
    default: break;
  }
  const std::uint16_t eb16 = clamp_exponent(eb);
  in.b_sign_exponent = sign_b | eb16;
  in.b_significand = eb16 == 0 ? significand() & ~kInteger : significand() | (below(32) ? kInteger : 0);
  if (below(8) == 0) in.b_significand = eb16 == 0 || eb16 == 0x7FFF ? below(3) * (kInteger >> below(2)) : in.b_significand;

  switch (op) {
    case Op::from_double: {
      // A double's own fields, weighted the same way.
      const std::uint64_t e = below(4) == 0 ? (below(2) ? 0 : 0x7FF) : below(0x800);
      in.a_significand = (below(2) ? std::uint64_t{1} << 63 : 0) | (e << 52) | (significand() >> 12);
      break;
    }
    case Op::from_int32:
    case Op::from_int64:
      // The random shift varies the integer's bit length; from_int32 later uses only the low 32
      // bits.
      in.a_significand = significand() >> below(64);
      if (below(2)) in.a_significand = 0 - in.a_significand;
      break;
    case Op::to_int32:
      // With the integer bit set, magnitudes run from 1/4 to just under 2^34, on both sides of the
      // 2^31 limit.
      if (below(2)) in.a_sign_exponent = static_cast<std::uint16_t>(sign_a | (kBias - 2 + below(36)));
      break;
    default:
      break;
  }
  return in;
}

}  // namespace soft_check

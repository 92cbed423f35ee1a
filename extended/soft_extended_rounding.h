// The one rounding step of the software extended type. Every arithmetic result, every store to a
// double and every store to an integer is rounded by round_nearest_even below, and every
// floating-point result is packed by round_pack: the inline operations and the general routines
// end in the same code. A result arrives exact, as a significand in two 64-bit words high:low with
// bit 63 of high set, and leaves rounded to nearest with ties to even at its format's width, with
// its exponent range, its denormals and its flags.
#pragma once

#include <cstdint>

#include "extended/fpu_fields.h"
#include "extended/soft_extended_value.h"
#include "extended/wide_unsigned.h"

namespace extended::soft_detail {

// The formats a result is packed into: the width of the significand (the integer bit included), the
// exponent's bias and its all-ones field, and how a sign, an exponent field and a significand with
// its integer bit are laid out. The software unit always computes at the full 64 bits, as the
// program's control word asks; the double is the format of the variables it stores to.
struct ExtendedFormat {
  using Packed = SoftExtended;
  static constexpr int kPrecision = 64;
  static constexpr std::int32_t kBias = SoftExtended::kExponentBias;
  static constexpr std::int32_t kAllOnes = SoftExtended::kExponentAllOnes;
  static constexpr SoftExtended pack(bool negative, std::int32_t field, std::uint64_t significand) {
    return SoftExtended::from_bits(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | field), significand);
  }
};

struct DoubleFormat {
  using Packed = std::uint64_t;  // the double's bits; its integer bit is not stored
  static constexpr int kPrecision = 53;
  static constexpr std::int32_t kBias = 1023;
  static constexpr std::int32_t kAllOnes = 0x7FF;
  static constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kFraction = (std::uint64_t{1} << 52) - 1;
  static constexpr std::uint64_t pack(bool negative, std::int32_t field, std::uint64_t significand) {
    return (negative ? kSign : 0) | static_cast<std::uint64_t>(field) << 52 | (significand & kFraction);
  }
};

// An exact significand on its way to the rounding: its top 64 bits `high` (bit 63 set) and what
// lies below them, as `rest` measured against `half`, the value rest has at exactly one half of
// high's last bit. `low` is the same part as a word whose bit 63 weighs that half: exact for a
// product or a sum, and for a quotient as far as a rounding at any place can tell.
struct Exact {
  std::uint64_t high;
  std::uint64_t low;
  std::uint64_t rest;
  std::uint64_t half;  // from 1 on
};

// high:low, both words exact.
[[gnu::always_inline]] constexpr Exact exact_words(std::uint64_t high, std::uint64_t low) {
  return {high, low, low, std::uint64_t{1} << 63};
}

// `kept` rounded to nearest, ties to even, by the part below it: up when rest is above half, or
// equal to it with kept odd. No branch depends on the discarded bits: in a chain of operations
// they are as good as random, and a mispredicted rounding costs more than the rounding itself.
[[gnu::always_inline]] constexpr std::uint64_t round_nearest_even(std::uint64_t kept, std::uint64_t rest,
                                                                  std::uint64_t half) {
  // rest + ~half, plus one when kept is odd, carries out exactly when rest rounds kept up (half is
  // never 0, so the addend does not wrap).
  unsigned long long unused;
  return kept + __builtin_add_overflow(rest, ~half + (kept & 1), &unused);
}

// x cut at the width of F: the bits kept, and the part below them against its one half.
struct Cut {
  std::uint64_t kept;
  std::uint64_t rest;
  std::uint64_t half;
};
template <class F>
[[gnu::always_inline]] constexpr Cut cut_to_width(const Exact& x) {
  constexpr int cut = 64 - F::kPrecision;
  if constexpr (cut == 0) {
    return {x.high, x.rest, x.half};
  } else {
    // What lies below the cut bits only ever makes them sticky.
    return {x.high >> cut, x.high << (64 - cut) | (x.low != 0), std::uint64_t{1} << 63};
  }
}

// x rounded to the width of F, at exponent field `biased`: a rounding up from all ones gives the
// next power of two, one field higher. The range of the field is the caller's to check.
template <class F>
struct Rounded {
  std::int32_t biased;
  std::uint64_t significand;  // integer bit at bit kPrecision - 1
  bool inexact;
};
template <class F>
[[gnu::always_inline]] constexpr Rounded<F> round_to_width(std::int32_t biased, const Exact& x) {
  constexpr std::uint64_t top = std::uint64_t{1} << (F::kPrecision - 1);
  const Cut c = cut_to_width<F>(x);
  const std::uint64_t rounded = round_nearest_even(c.kept, c.rest, c.half);
  // At 64 bits the next power of two does not fit the word: the sum wrapped.
  const bool carried = F::kPrecision == 64 ? rounded < c.kept : rounded == top << 1;
  return {biased + carried, carried ? top : rounded, c.rest != 0};
}

// Results beyond the range of normal values, or at its top exponent, where a rounding up
// overflows. Out of line: the common case inlines into every operation of a chain.
template <class F>
[[gnu::noinline]] constexpr typename F::Packed round_pack_edge(bool negative, std::int32_t biased, std::uint64_t high,
                                                               std::uint64_t low, std::uint8_t& flags) {
  constexpr std::uint64_t top = std::uint64_t{1} << (F::kPrecision - 1);
  if (biased >= 1) {
    const Rounded<F> r = round_to_width<F>(biased, exact_words(high, low));
    if (r.biased >= F::kAllOnes) {
      flags |= kFpuOverflow | kFpuInexact;
      return F::pack(negative, F::kAllOnes, top);  // the infinity
    }
    if (r.inexact) flags |= kFpuInexact;
    return F::pack(negative, r.biased, r.significand);
  }
  // Below the normal range the significand keeps fewer bits: those from the denormal position on.
  const uint128 shifted = shift_right_sticky(uint128{high} << 64 | low, 1 - biased);
  const Rounded<F> r = round_to_width<F>(
      0, exact_words(static_cast<std::uint64_t>(shifted >> 64), static_cast<std::uint64_t>(shifted)));
  if (r.inexact) {
    // Tiny after rounding: below the smallest normal even at full width at this exponent. Only a
    // value just under it, whose full-width rounding carries into the next power of two, escapes.
    const bool carries = biased == 0 && round_to_width<F>(0, exact_words(high, low)).biased != 0;
    flags |= carries ? kFpuInexact : kFpuInexact | kFpuUnderflow;
  }
  // A denormal that rounds up into the integer bit is the smallest normal, exponent field 1.
  const auto field = static_cast<std::int32_t>(r.significand >> (F::kPrecision - 1));
  return F::pack(negative, field, r.significand);
}

// The value x * 2^(biased - F::kBias - 127), x read as the 128-bit high:low, rounded and packed in
// F, for any biased exponent: overflow gives an infinity; below the normal range the significand
// keeps the bits from the denormal position on, and underflow is flagged when the result is tiny
// after rounding (as though the exponent had no lower bound) and inexact, which is what the x87
// does with underflow masked.
template <class F>
[[gnu::always_inline]] constexpr typename F::Packed round_pack(bool negative, std::int32_t biased, const Exact& x,
                                                               std::uint8_t& flags) {
  constexpr std::uint64_t top = std::uint64_t{1} << (F::kPrecision - 1);
  const Cut c = cut_to_width<F>(x);
  const std::uint64_t rounded = round_nearest_even(c.kept, c.rest, c.half);
  // Out of line: exponents beyond the normal range, and a rounding that carries into the next power
  // of two (the kept bits lead with the integer bit here, so at 64 bits the word wrapped to 0),
  // which is rare. Taking the carry as a branch rather than a selection keeps the exponent off the
  // path from one operation's significand to the next.
  if (static_cast<std::uint32_t>(biased - 1) >= static_cast<std::uint32_t>(F::kAllOnes - 1) || rounded == top << 1)
      [[unlikely]] {
    return round_pack_edge<F>(negative, biased, x.high, x.low, flags);
  }
  flags |= static_cast<std::uint8_t>(c.rest != 0 ? kFpuInexact : 0);
  return F::pack(negative, biased, rounded);
}

// A finite significand s weighing 2^(e - 63) per unit, e at most 31, rounded to a whole number.
[[gnu::always_inline]] constexpr std::uint64_t round_to_whole(std::uint64_t s, int e, bool& inexact) {
  constexpr std::uint64_t half = std::uint64_t{1} << 63;
  const int shift = 63 - e;  // 32 or more
  std::uint64_t kept = 0;
  std::uint64_t rest = s != 0;  // below one half: only sticky
  if (shift < 64) {
    kept = s >> shift;
    rest = s << (64 - shift);
  } else if (shift == 64) {
    rest = s;
  }
  inexact = rest != 0;
  return round_nearest_even(kept, rest, half);
}

}  // namespace extended::soft_detail

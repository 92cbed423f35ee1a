// The fraction digits' products by ten, made on the significand in whole-number registers. Each
// digit step is "m = (m > 1 ? m - trunc(m) : m) * 10, digit = trunc(m)", and each step waits on
// the one before it: on the x87 that is a subtraction, a multiplication and a truncation of
// several additions, about fifteen nanoseconds a digit. The same step on the 64-bit significand
// is a few integer instructions and gives the very same value:
// - m - trunc(m) is exact (the fraction's bits are a part of m's own), so it is m's significand
//   with its whole-number bits cleared, at m's scale;
// - the product by ten is worked out exactly (at most 68 bits) and rounded to 64 significant bits,
//   to nearest with ties to even, as the unit rounds it in the program's mode (64-bit precision,
//   rounding to nearest, the only mode the conversions run in);
// - trunc(m) is the significand's bits above the binary point.
// The flags: the loop is only entered with m not a whole number, whose truncation just before it
// raised inexact; inexact is the only flag any later step could raise (every value is a normal
// number or zero, below 16), and it is sticky, so the unit's flags end as the steps leave them.
#pragma once

#include <cstdint>

#include "extended/extended.h"
#include "extended/extended_fields.h"

namespace conversions::digit_products {

class Fraction;

// A value significand * 2^(exponent - 63) below 1 (exponent < 0) in units of 2^-64, rounded down
// or up.
constexpr std::uint64_t UnitsOfTwoToMinus64(std::uint64_t significand, int exponent, bool up) {
  const int shift = -(exponent + 1);
  if (shift >= 64) return up && significand != 0 ? 1 : 0;
  const std::uint64_t down = significand >> shift;
  return up && (significand & ((std::uint64_t{1} << shift) - 1)) != 0 ? down + 1 : down;
}

// How far the chain's own value may lie from the one the digits are made from, when that comes
// from the tiny jump (tiny_jump.h): an upper bound in units of 2^-64, grown at every digit step
// exactly as the jump's derivation grows it, 10 D + 2^-58, which needs no rounding here.
class Distance {
 public:
  explicit constexpr Distance(std::uint64_t units) : units_(units) {}
  // False from 1/16 on: a digit read could no longer be certain.
  constexpr bool after_times_ten() {
    if (units_ >= kSixteenth) return false;
    units_ = units_ * 10 + kGrowth;
    return true;
  }
  // Whether no whole number lies within the distance of m (its fraction above it, and the
  // fraction plus it below 1).
  inline bool clear(const Fraction& m) const;

 private:
  static constexpr std::uint64_t kSixteenth = std::uint64_t{1} << 60;
  static constexpr std::uint64_t kGrowth = 64;  // 2^-58
  std::uint64_t units_;
};

// The chain's own digits: nothing to follow.
struct NoDistance {
  constexpr bool after_times_ten() const { return true; }
  constexpr bool clear(const Fraction&) const { return true; }
};

// A value from zero up to 16: a normal one as significand * 2^(exponent - 63), zero as a
// significand of 0.
class Fraction {
 public:
  // False where m is not a normal number below 16 (then the unit's own steps are the way).
  static bool Load(extended::ExtendedBits bits, Fraction& out) {
    const std::int32_t exponent = extended::unbiased_exponent(bits);
    if (extended::sign_bit(bits) || exponent > 3 || (bits.significand >> 63) == 0) return false;
    out.significand_ = bits.significand;
    out.exponent_ = exponent;
    return true;
  }

  // The part below the binary point in units of 2^-64, rounded down and up.
  std::uint64_t FractionUnitsDown() const { return FractionUnits(false); }
  std::uint64_t FractionUnitsUp() const { return FractionUnits(true); }

  // One digit step: the new value, and its whole part, 0 to 10.
  std::int32_t TimesTenWhole() {
    if (significand_ == 0) return 0;
    // m - trunc(m) where m is above 1; m itself up to 1 (1 gives 10).
    std::uint64_t fraction = significand_;
    if (exponent_ >= 0 && !(exponent_ == 0 && significand_ == kTopBit)) {
      fraction &= ~std::uint64_t{0} >> (exponent_ + 1);
    }
    // fraction * 10 as high:low words, from 32-bit halves (no 128-bit integers on every target).
    const std::uint64_t upper = (fraction >> 32) * 10;
    const std::uint64_t lower = (fraction & 0xFFFFFFFFu) * 10;
    const std::uint64_t low = fraction * 10;
    const std::uint64_t high = (upper + (lower >> 32)) >> 32;
    if (high == 0) {
      if (low == 0) {
        significand_ = 0;
        return 0;
      }
      const int shift = __builtin_clzll(low);
      significand_ = low << shift;
      exponent_ -= shift;
    } else {
      // 1 to 4 bits above the low word: as many fall off its bottom, rounded to nearest even.
      const int extra = 64 - __builtin_clzll(high);
      const std::uint64_t dropped = low & ((std::uint64_t{1} << extra) - 1);
      const std::uint64_t half = std::uint64_t{1} << (extra - 1);
      significand_ = (high << (64 - extra)) | (low >> extra);
      exponent_ += extra;
      if (dropped > half || (dropped == half && (significand_ & 1) != 0)) {
        if (++significand_ == 0) {  // all ones rounded up: the next power of two
          significand_ = kTopBit;
          ++exponent_;
        }
      }
    }
    return exponent_ < 0 ? 0 : static_cast<std::int32_t>(significand_ >> (63 - exponent_));
  }

 private:
  std::uint64_t FractionUnits(bool up) const {
    if (significand_ == 0) return 0;
    if (exponent_ >= 0) return (significand_ & (~std::uint64_t{0} >> (exponent_ + 1))) << (exponent_ + 1);
    return UnitsOfTwoToMinus64(significand_, exponent_, up);
  }

  static constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
  std::uint64_t significand_ = 0;
  std::int32_t exponent_ = 0;
};

inline bool Distance::clear(const Fraction& m) const {
  // A fraction rounded up to 2^64 units leaves no room below 1 either way.
  const std::uint64_t up = m.FractionUnitsUp();
  return units_ < m.FractionUnitsDown() && up <= ~std::uint64_t{0} - units_;
}

}  // namespace conversions::digit_products

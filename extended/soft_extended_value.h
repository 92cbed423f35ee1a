// A value of the 80-bit extended format as the x87 stores it: a sign, a 15-bit biased exponent and
// a 64-bit significand with an explicit integer bit.
#pragma once

#include <cstdint>

namespace extended {

class SoftExtended {
 public:
  static constexpr std::uint16_t kExponentBias = 16383;
  static constexpr std::uint16_t kExponentAllOnes = 0x7FFF;
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

  constexpr SoftExtended() = default;  // +0
  static constexpr SoftExtended from_bits(std::uint16_t sign_exponent, std::uint64_t significand) {
    SoftExtended x;
    x.sign_exponent_ = sign_exponent;
    x.significand_ = significand;
    return x;
  }
  static constexpr SoftExtended infinity(bool negative) {
    return from_bits(negative ? 0xFFFF : 0x7FFF, kIntegerBit);
  }
  static constexpr SoftExtended zero(bool negative) { return from_bits(negative ? 0x8000 : 0, 0); }

  constexpr std::uint16_t sign_exponent() const { return sign_exponent_; }
  constexpr std::uint64_t significand() const { return significand_; }
  constexpr bool sign_bit() const { return (sign_exponent_ & 0x8000u) != 0; }
  constexpr std::uint16_t biased_exponent() const { return sign_exponent_ & 0x7FFFu; }

  // fabs and fchs: the sign bit alone, for every pattern, with no flag.
  constexpr SoftExtended abs() const { return from_bits(sign_exponent_ & 0x7FFFu, significand_); }
  constexpr SoftExtended negated() const {
    return from_bits(sign_exponent_ ^ 0x8000u, significand_);
  }

  friend constexpr bool same_bits(SoftExtended a, SoftExtended b) {
    return a.sign_exponent_ == b.sign_exponent_ && a.significand_ == b.significand_;
  }

 private:
  std::uint64_t significand_ = 0;
  std::uint16_t sign_exponent_ = 0;
};

enum class SoftOrdering : std::uint8_t { less, equal, greater, unordered };

}  // namespace extended

// Powers of ten to 128 bits, for str_real's digits in whole numbers beyond the powers of five that a
// 64-bit word holds exactly: 10^k = significand 2^(exponent - 127) (1 - d) for |k| <= kWidestPower,
// the significand's top bit set, rounded down, 0 <= d < 2^-126.
//
// Why d stays below 2^-126: the table is worked out while compiling, from 10^0 by 192-bit steps,
// each a product by ten or a quotient by ten of the step before, cut (rounded down) to 192
// significant bits: at most 2^-191 of relative error per step, |k| 2^-191 < 2^-182 in all. Cutting
// that to 128 bits adds less than 2^-127. Every error makes the value smaller.
#pragma once

#include <cstdint>

#include "conversions/exact_digits_available.h"

#if CERCHIO_EXACT_DIGITS
namespace conversions::wide_powers {

using uint128 = unsigned __int128;

// The double's range and a margin: 10^-360 .. 10^360.
inline constexpr std::int32_t kWidestPower = 360;

struct WidePower {
  uint128 significand;
  std::int32_t exponent;
};

struct WidePowerTable {
  WidePower power[2 * kWidestPower + 1];  // 10^k at k + kWidestPower
};

// Three 64-bit words, most significant first, the top bit of word 0 set.
struct Wide192 {
  std::uint64_t word[3];
  std::int32_t exponent;  // value = words 2^(exponent - 191)
};

constexpr Wide192 TimesTen(Wide192 x) {
  // x * 10 is at most 196 bits: the product, then shifted back to 192 bits, dropped bits cut.
  std::uint64_t out[4] = {};
  uint128 carry = 0;
  for (int i = 2; i >= 0; --i) {
    const uint128 p = uint128{x.word[i]} * 10 + carry;
    out[i + 1] = static_cast<std::uint64_t>(p);
    carry = p >> 64;
  }
  out[0] = static_cast<std::uint64_t>(carry);  // 1 to 4 bits
  const int extra = 64 - __builtin_clzll(out[0]);
  Wide192 r{};
  for (int i = 0; i < 3; ++i) r.word[i] = out[i] << (64 - extra) | out[i + 1] >> extra;
  r.exponent = x.exponent + extra;
  return r;
}

constexpr Wide192 TenthOf(Wide192 x) {
  // x / 10 by long division over the words and a fourth, zero word, then shifted up to 192 bits.
  std::uint64_t q[4] = {};
  uint128 remainder = 0;
  for (int i = 0; i < 4; ++i) {
    const uint128 n = remainder << 64 | (i < 3 ? x.word[i] : 0);
    q[i] = static_cast<std::uint64_t>(n / 10);
    remainder = n % 10;
  }
  // q[0] holds the top bits of the quotient (below x.word[0]); q is x 2^64 / 10 in 256 bits.
  int lead = q[0] != 0 ? __builtin_clzll(q[0]) : 64 + __builtin_clzll(q[1]);
  Wide192 r{};
  // The quotient's 192 bits from its leading one on.
  std::uint64_t all[4] = {q[0], q[1], q[2], q[3]};
  const int words = lead / 64, bits = lead % 64;
  for (int i = 0; i < 3; ++i) {
    const std::uint64_t hi = i + words < 4 ? all[i + words] : 0;
    const std::uint64_t lo = i + words + 1 < 4 ? all[i + words + 1] : 0;
    r.word[i] = bits == 0 ? hi : hi << bits | lo >> (64 - bits);
  }
  // x / 10 = q 2^-64 2^(x.exponent - 191): the leading one of q at 255 - lead.
  r.exponent = x.exponent - lead;
  return r;
}

constexpr WidePower Cut(Wide192 x) {
  return {uint128{x.word[0]} << 64 | x.word[1], x.exponent};
}

constexpr WidePowerTable MakeWidePowers() {
  WidePowerTable t{};
  const Wide192 one{{std::uint64_t{1} << 63, 0, 0}, 0};
  Wide192 up = one, down = one;
  t.power[kWidestPower] = Cut(one);
  for (std::int32_t k = 1; k <= kWidestPower; ++k) {
    up = TimesTen(up);
    down = TenthOf(down);
    t.power[kWidestPower + k] = Cut(up);
    t.power[kWidestPower - k] = Cut(down);
  }
  return t;
}

extern const WidePowerTable kWidePowers;

}  // namespace conversions::wide_powers
#endif

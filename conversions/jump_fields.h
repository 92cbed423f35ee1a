// What the decade jump and the tiny jump share: a value's fields as whole numbers, the radius
// that their derivations give in units of a value's last place, the tests against whole numbers,
// the ring of the integer digits' quotients, and the steps over k decades by the exactly tabled
// powers of ten (10^(k mod 27), then 10^27 as often as k holds it).
#pragma once

#include <cstdint>

#include "extended/extended.h"
#include "extended/extended_fields.h"
#include "conversions/power_of_ten_table.h"

namespace conversions {

inline constexpr std::int32_t kIntPartRing = 18;

// The chain's quotients as the ring keeps them: `next` is the slot of the next store, the last
// store is the one before it, and `count` the number of stores the chain made.
template <class Real>
struct IntPartRing {
  Real slot[kIntPartRing];
  std::int32_t count = 0;
  std::int32_t next = 0;

  void store(Real q) {
    slot[next] = q;
    next = next == kIntPartRing - 1 ? 0 : next + 1;
    ++count;
  }
  // The chain itself, from q: every quotient above t stored, divided by ten; the ring starts
  // empty. Gives the first quotient at or below t.
  Real fill(Real q, Real t) {
    const Real ten = extended::real_whole<Real>(10);
    count = 0;
    next = 0;
    while (q > t) {
      store(q);
      q = q / ten;
    }
    return q;
  }
  // The value stored `steps` stores before the last one, for steps < kIntPartRing.
  const Real& back(std::int32_t steps) const {
    const std::int32_t i = next - 1 - steps;
    return slot[i < 0 ? i + kIntPartRing : i];
  }
};

namespace decade_jump {

// The largest power of ten the table holds exactly.
inline constexpr std::int32_t kExactPowers = 27;

// A value's fields as whole numbers: value = significand 2^(exponent - 63).
struct Fields {
  std::uint64_t significand;
  std::int32_t exponent;
};
template <class Real>
[[gnu::always_inline]] inline Fields fields_of(Real x) {
  const extended::ExtendedBits bits = extended::real_bits(x);
  return {bits.significand, extended::unbiased_exponent(bits)};
}

// a times or divided by 10^k through the exactly tabled powers: 10^(k mod 27) first, then 10^27
// as often as k holds it. Says how many operations that made.
template <class Real, class Step>
[[gnu::always_inline]] inline std::int32_t StepOverDecades(Real& a, std::int32_t k, Step step) {
  std::int32_t operations = 0;
  if (k % kExactPowers != 0) {
    a = step(a, tabled_power_of_ten<Real>(k % kExactPowers));
    ++operations;
  }
  const Real big = tabled_power_of_ten<Real>(kExactPowers);
  for (std::int32_t left = k / kExactPowers; left > 0; --left) {
    a = step(a, big);
    ++operations;
  }
  return operations;
}

// (steps + 1) N 2^-64 rounded up, in units of the value's last place: the radius around a value
// with significand N within which the chain's value lies after `steps` roundings on both ways
// together. steps stays below 2^20, so no product leaves 64 bits.
constexpr std::uint64_t UlpRadius(std::uint64_t significand, std::int64_t steps) {
  return (((significand >> 32) + 1) * static_cast<std::uint64_t>(steps + 1) >> 32) + 1;
}

// How far, in units of its last place, a value 1 <= x < 2^63 lies from the whole number `whole`;
// at least one whole step (2^(63 - exponent) units) when it is not one of the two around x.
constexpr std::uint64_t UlpsFromWhole(Fields x, std::uint64_t whole) {
  const std::int32_t shift = 63 - x.exponent;
  const std::uint64_t step = std::uint64_t{1} << shift;
  const std::uint64_t below = x.significand >> shift;
  const std::uint64_t fraction = x.significand & (step - 1);
  if (whole == below) return fraction;
  if (whole == below + 1) return step - fraction;
  return step;
}

// No whole number within `radius` units of x, for x from 1/2 up to 2^63.
constexpr bool ClearOfWholes(Fields x, std::uint64_t radius) {
  if (x.exponent == -1) return ~x.significand >= radius;  // 1 - x > radius; 0 is 2^63 units away
  if (x.exponent < 0 || x.exponent > 62) return false;
  const std::uint64_t whole = x.significand >> (63 - x.exponent);
  return UlpsFromWhole(x, whole) > radius && UlpsFromWhole(x, whole + 1) > radius;
}

constexpr std::uint64_t WholePart(Fields x) { return x.exponent < 0 ? 0 : x.significand >> (63 - x.exponent); }

}  // namespace decade_jump

}  // namespace conversions

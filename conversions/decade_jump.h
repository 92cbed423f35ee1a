// A jump over the leading part of str_real's chain of divisions by ten, for magnitudes with more
// than 18 integer digits. The chain q_0 = the magnitude, q_{i+1} = q_i / 10 (rounded), stops at the
// first q_count <= t; the ring keeps q_{count-18} .. q_{count-1}, and the digits read only the
// whole parts of the last few of them (and one comparison with the next). So the quotients before
// q_{count-18} matter only through the rounding errors they leave in the rest.
//
// The jump computes A_k, close to the exact q_0 / 10^k, by a few divisions by powers of ten that
// the table holds exactly (10^0 .. 10^27), then divides by ten as the chain does, and fills the
// ring with those quotients A_j instead of the chain's q_j. The chain's q_j is not known, only how
// far it can lie from A_j; the jump is taken only where everything the digits read is the same for
// every value within that distance. Otherwise nothing is decided here and the chain runs.
//
// The distance. Each rounding to nearest of an operation's exact result x gives x (1 + d) with
// |d| <= u = 2^-64 (half a unit in the last place of a 64-bit significand, relative to x). The
// chain's j divisions give q_j = Q_j (1 + d_1) ... (1 + d_j), Q_j = q_0 / 10^j exactly; the jump's
// m_j divisions, each by an exact power, give A_j = Q_j (1 + e_1) ... (1 + e_m). With n_j = j + m_j,
//   |q_j / A_j - 1| <= (1 - u)^-n_j - 1 <= n_j u / (1 - n_j u) < (n_j + 1) u,
// the last step because n_j <= 2 * 4933 + 200 keeps n_j u below 2^-50. A_j = N 2^(e - 63), N its
// 64-bit significand, so in units of A_j's last place (2^(e - 63)) the chain's q_j lies closer to
// A_j than (n_j + 1) N 2^-64, which `UlpRadius` rounds up. The jump makes m_j = (divisions by
// powers, about k / 27) + (j - k, at most 21) divisions against the chain's j: for the largest
// doubles the radius of the value read last (about 10^15) is under 340 units, against 2^10 to 2^13
// units between two whole numbers there.
//
// What must hold, and is checked in whole numbers on the fields (no floating-point step, no flag):
//  - each value whose whole part a digit uses (the last D = min(max(budget, 1), 17) quotients) has
//    no whole number within its radius: then q_j and A_j have the same whole part, and the digit
//    trunc(v - s) lies in the same open cell between two whole numbers, so it is the same digit
//    with the same sign (the subtraction is exact for both: s, a whole number at most v (1 + u),
//    is a multiple of v's last place, and so is v - s, no larger than v);
//  - the next value, which rounds, lies farther than its radius from s + 5: trunc(v - s) >= 5 is
//    v >= s + 5, the same for both;
//  - the count is the chain's: q_{count-1} > t and q_count <= t. With a leading digit 1 to 8, both
//    follow from the whole part (q_{count-1} lies strictly between 1 and 9, so q_count is below
//    0.91); for a leading 0 (a magnitude just below a power of ten) q_{count-1} must stay above t
//    within its radius, and for a 9, q_count must stay at or below t within its own. Every earlier
//    quotient is ten times one above t, at least 9.
// The flags: both ways raise the inexact flag and nothing else once the jump is taken (the digits'
// truncations of values that are not whole). When it is not taken, the jump's divisions raised
// the inexact flag only if one of them was inexact; each of them divides q_0 by a power of ten
// that the chain also reaches, so then the chain's own quotients or truncations are inexact too.
// The rounding is to nearest, the only mode the conversions run in.
#pragma once

#include <cstdint>

#include "extended/extended.h"
#include "conversions/jump_fields.h"
#include "conversions/power_of_ten_table.h"

namespace conversions {


// The jump's quotients: A_k and the chain from it down to the first quotient at or below t, in
// `ring` (its count the chain's own count, if the checks below pass), and what the bound needs.
template <class Real>
struct JumpedChain {
  bool made = false;       // false: q is too small for the jump, or not a normal value
  std::int32_t k = 0;      // the chain steps jumped over
  std::int32_t divisions = 0;  // by powers of ten, for A_k
  Real last{};             // the quotient at or below t that ended the chain

  // Roundings behind the value of chain step j, the chain's and the jump's together.
  std::int64_t steps_to(std::int32_t j) const { return std::int64_t{j} + divisions + (j - k); }
};

template <class Real>
JumpedChain<Real> JumpQuotients(Real q, Real t, IntPartRing<Real>& ring) {
  using namespace decade_jump;
  JumpedChain<Real> jump;
  const Fields start = fields_of(q);
  // log10(2) from below, 78913 / 2^18: k = (decimal exponent at most) - 18 leaves A_k between 10^18
  // and 2 10^20, so the chain from it stores 19 to 21 quotients.
  if ((start.significand >> 63) == 0 || start.exponent < 66 || start.exponent > extended::kExponentBias) return jump;
  jump.k = ((start.exponent * 78913) >> 18) - 18;

  // A_k: q / 10^(k mod 27), then / 10^27 as often as k holds it.
  Real a = q;
  jump.divisions = StepOverDecades(a, jump.k, [](Real x, Real power) { return x / power; });
  jump.last = ring.fill(a, t);
  jump.made = ring.count >= kIntPartRing;
  ring.count += jump.k;
  return jump;
}

// Whether every value the walk reads from `ring`, and the count, are the chain's for sure: the
// walk reads the whole parts of the last min(max(budget, 1), 17) quotients and compares the next.
template <class Real>
bool JumpReadsTheSame(const JumpedChain<Real>& jump, const IntPartRing<Real>& ring, Real t, std::int32_t budget) {
  using namespace decade_jump;
  if (!jump.made) return false;
  const std::int32_t count = ring.count;
  const std::int32_t read = budget < 1 ? 1 : budget > kIntPartRing - 1 ? kIntPartRing - 1 : budget;
  std::uint64_t s = 0;
  for (std::int32_t back = 0; back < read; ++back) {
    const Fields v = fields_of(ring.back(back));
    if (!ClearOfWholes(v, UlpRadius(v.significand, jump.steps_to(count - 1 - back)))) return false;
    s = WholePart(v) * 10;
  }
  const Fields rounding = fields_of(ring.back(read));
  if (rounding.exponent < 0 || rounding.exponent > 62) return false;
  if (UlpsFromWhole(rounding, s + 5) <= UlpRadius(rounding.significand, jump.steps_to(count - 1 - read))) return false;

  const Fields leading = fields_of(ring.back(0));
  const Fields limit = fields_of(t);
  if (limit.exponent != -1) return false;
  if (WholePart(leading) == 0) {
    // Above t by the loop's own test, and with the same exponent.
    const std::uint64_t radius = UlpRadius(leading.significand, jump.steps_to(count - 1));
    if (leading.exponent != -1 || leading.significand - limit.significand <= radius) return false;
  } else if (WholePart(leading) == 9) {
    const Fields after = fields_of(jump.last);
    const std::uint64_t radius = UlpRadius(after.significand, jump.steps_to(count));
    if (after.exponent != -1 || after.significand > limit.significand - radius) return false;
  }
  return true;
}

// The least magnitude the jump is made for, 2^66: with fewer integer digits it skips nothing.
template <class Real>
inline const Real kJumpFloor = extended::real_from_bits<Real>(extended::bits_of_power_of_two(66));

// Fills `ring` as the chain of divisions of q by ten would leave it for the walk, and says so; or
// says that it cannot (then `ring` is unspecified and the chain must run). t = 1 - correction.
// Out of line: most magnitudes are below kJumpFloor, a comparison the caller makes.
template <class Real>
[[gnu::noinline]] bool JumpDecades(Real q, Real t, std::int32_t budget, IntPartRing<Real>& ring) {
  const JumpedChain<Real> jump = JumpQuotients(q, t, ring);
  return jump.made && JumpReadsTheSame(jump, ring, t, budget);
}

}  // namespace conversions

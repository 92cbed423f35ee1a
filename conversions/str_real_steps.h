// Real to decimal text, the steps of str_real. Every digit comes out of a fixed chain of extended-precision operations
// (divisions by ten for the integer digits, a rounding half and multiplications by ten for the
// rest), which is what makes the printed digits the same everywhere, down to values that lie a
// hair beside a decimal tie.
#pragma once

#include <cstdint>
#include <string_view>

#include "extended/extended.h"
#include "extended/extended_fields.h"
#include "conversions/decade_jump.h"
#include "conversions/digit_products.h"
#include "conversions/exact_digits.h"
#include "conversions/power_of_ten.h"
#include "conversions/real_text.h"
#include "conversions/real_type_params.h"
#include "conversions/tiny_jump.h"

namespace conversions::str_real_steps {
using namespace extended;
// Each file that includes this holds its own copy, free for the compiler to inline whole.
namespace {

constexpr std::string_view kZeroRun = "0000000000000000000000000000000000000000";  // 40 zeros

// The fixed layout holds at most 36 integer digits: a value whose leading digit stands for a
// higher power of ten than this (10^36 and up, after rounding) is shown in the scientific layout.
constexpr std::int32_t kLargestFixedExponent = 35;

// The stored constants, in the type the conversion computes in.
template <class Real>
struct Constants {
  Real zero = real_whole<Real>(0);
  Real one = real_whole<Real>(1);
  Real five = real_whole<Real>(5);
  Real ten = real_whole<Real>(10);
  Real byte_range = real_whole<Real>(256);
  Real half = real_from_bits<Real>(bits_of_power_of_two(-1));                       // 0.5
  Real tenth = real_from_bits<Real>(bits_of_power_of_two(-4, 0xCCCCCCCCCCCCCCCD));  // 0.1, rounded up
};

template <class Real>
const Constants<Real>& constants() {
  static const Constants<Real> k;
  return k;
}

// Positions are 1-based throughout: 1 is the sign place, 2 the guard digit that takes a carry out
// of the leading digit, digits from 3 on.
template <class Real>
struct StrRealState {
  ShortString& digits;         // the result, built in place
  std::int32_t last = 2;       // last written position
  std::int32_t budget = 0;     // digits still to work out; -1 once the integer part dropped some
  std::int32_t exponent = 0;   // power of ten of the leading digit
  Real correction{};

  char& at(std::int32_t pos) { return digits[static_cast<std::size_t>(pos - 1)]; }
};

// The carry: ripples left through nines; the guard digit stops it.
template <class Real>
void RoundStr(StrRealState<Real>& st, std::int32_t pos) {
  while (pos > 1) {
    char& c = st.at(pos);
    c = static_cast<char>(c + 1);
    if (static_cast<unsigned char>(c) <= '9') return;
    c = '0';
    --pos;
  }
}

// The character 48 + code, low 8 bits; one above '9' becomes a digit again with a carry to the left.
template <class Real>
[[gnu::always_inline]] inline void write_code(StrRealState<Real>& st, std::int32_t d) {
  unsigned code = static_cast<unsigned>(48 + d) & 0xFFu;
  st.digits.push_back(' ');
  ++st.last;
  if (code > '9') {
    code -= 10;
    st.at(st.last) = static_cast<char>(code);
    RoundStr(st, st.last - 1);
  } else {
    st.at(st.last) = static_cast<char>(code);
  }
}

// d is a whole number from real_trunc, normally 0..9.
template <class Real>
[[gnu::always_inline]] inline void write_digit(StrRealState<Real>& st, Real d) {
  // d modulo 256, exact for any whole d (256 is a power of two), so the integer conversion below
  // never sees an out-of-range value whatever the operands were. Nearly every d is a digit
  // already and needs no reduction.
  const Constants<Real>& k = constants<Real>();
  const Real low = d >= k.zero && d < k.byte_range ? d : d - k.byte_range * real_trunc(d / k.byte_range);
  write_code(st, real_whole_to_int32(low));
}

// Integer digits: q is divided by ten until it is no longer above t = 1 - correction, keeping the
// last 18 quotients. They are read back from the smallest (the leading digit) on; each digit is the
// quotient less ten times the whole part of the one before it. With `jump`, the leading part of
// the chain is skipped wherever that provably reads the same digits (decade_jump.h).
template <class Real>
void GetIntPart(StrRealState<Real>& st, Real q, bool jump) {
  const Constants<Real>& k = constants<Real>();
  const Real t = k.one - st.correction;
  IntPartRing<Real> ring;
  if (!jump || !(q >= kJumpFloor<Real>) || !JumpDecades(q, t, st.budget, ring)) ring.fill(q, t);
  const std::int32_t count = ring.count;
  if (count == 0) return;
  const bool wrapped = count > kIntPartRing;

  st.exponent = count - 1;
  Real s = k.zero;
  std::int32_t taken = 0;
  for (;;) {
    const Real v = ring.back(taken);
    if (st.budget > 0) {
      write_digit(st, real_trunc(v - s));
      --st.budget;
    }
    s = real_trunc_nonnegative(v) * k.ten;
    ++taken;
    if (st.budget == 0 || (!wrapped && taken == count) || (wrapped && taken == kIntPartRing - 1)) {
      break;
    }
  }
  if (wrapped || taken < count) {
    // The first dropped digit rounds half up; the positions behind it print as zeros.
    st.budget = -1;
    if (real_trunc(ring.back(taken) - s) >= k.five) RoundStr(st, st.last);
  }
}

// Multiplies m by ten while it is below `tenth`, and says how many times: once per leading zero
// of a small fraction, hundreds of times for the smallest values. After `enough` steps with m still
// below `tenth` it stops and answers enough + 1, the least the count could come to. Out of line,
// so that the loop keeps its few values in registers instead of sharing them with the digit
// writer's.
template <class Real>
[[gnu::noinline]] std::int32_t ScaleUpToTenth(Real& m, Real tenth, std::int32_t enough) {
  const Real ten = real_whole<Real>(10);  // folds into the multiplication, where a load does not
  Real x = m;  // a local the compiler keeps in registers; `m` may be anywhere in memory
  std::int32_t count = 0;
  while (x < tenth) {
    if (count == enough) {
      ++count;
      break;
    }
    x = x * ten;
    ++count;
  }
  m = x;
  return count;
}

// How many steps of the scaling decide the text. In the scientific layout, all of them: each one
// moves the printed exponent, and the digits come from the last product. In the fixed layout each
// step uses up one of the f decimals. After f steps with the magnitude still below a tenth, at
// least one more follows and leaves the budget below zero: no digit is written, and the text is
// "0." and f zeros, since the decimal exponent, -(steps + 1), asks for at least the f + 1 zeros
// (one before the point, f behind it) that the layout keeps. Nothing that the further steps do
// shows, so they are not made. One step earlier nothing is decided yet: the next product may reach
// a tenth, and a magnitude that ends at 0.5 or more after f steps rounds up to a last decimal 1.
constexpr std::int32_t DecidingSteps(std::int32_t f, std::int32_t budget) { return f >= 0 ? budget : INT32_MAX; }

// The digits of m from its rounding on: the correction, the rounding half, then per digit the
// fraction times ten, truncated. `radius` follows how far the chain's own m may lie from this one
// where m comes from the tiny jump, and says false as soon as a digit read is not certain; for the
// chain itself it is NoRadius, and the steps are all there is.
// With `in_whole_numbers`, the products are made on the significand (digit_products.h) wherever
// that gives the same values, and the radius follows them there in whole units.
template <class Real, class Radius>
[[gnu::always_inline]] inline bool write_fraction_digits(StrRealState<Real>& st, Real m, treal_type type, Radius& radius,
                                                         bool in_whole_numbers = false) {
  const Constants<Real>& k = constants<Real>();
  const Real half = k.half / power_of_ten<Real>(st.budget);
  if (type != treal_type::single) {
    m = m + m * st.correction;
    radius.after_correction();
  }
  if (m >= half) {
    m = m + half;
    radius.after_adding_half();
  }
  // `whole` is trunc(m) throughout, so taking the fraction needs no second truncation.
  Real whole = real_trunc_nonnegative(m);
  if (!radius.clear(m, whole)) return false;
  if (whole == k.one) {
    RoundStr(st, st.last);
    m = m - whole;
    whole = real_trunc_nonnegative(m);
    if (!radius.clear(m, whole)) return false;
  }
  digit_products::Fraction exact;
  if (in_whole_numbers && !(m == whole) && digit_products::Fraction::Load(real_bits(m), exact)) {
    auto distance = radius.whole_numbers();
    for (std::int32_t i = 0; i < st.budget; ++i) {
      if (!distance.after_times_ten()) return false;
      const std::int32_t digit = exact.TimesTenWhole();
      if (!distance.clear(exact)) return false;
      write_code(st, digit);
    }
    return true;
  }
  for (std::int32_t i = 0; i < st.budget; ++i) {
    m = m > k.one ? (m - whole) * k.ten : m * k.ten;
    whole = real_trunc_nonnegative(m);
    if (!radius.after_times_ten() || !radius.clear(m, whole)) return false;
    // A fraction times ten: whole lies in 0..10, a code as it stands.
    write_code(st, real_whole_to_int32(whole));
  }
  return true;
}

// The scientific digits of a magnitude m below 1 by the tiny jump, if they are certain; otherwise
// false, with `st` as it was, and the chain must run. Out of line: most magnitudes are above
// kTinyJumpCeiling, a comparison the caller makes.
template <class Real>
[[gnu::noinline]] bool JumpedFractionDigits(StrRealState<Real>& st, Real m, Real tenth, treal_type type) {
  if (st.budget < 1 || st.budget > tiny_jump::kMostDigits) return false;
  const TinyJump<Real> jump = JumpToTenth(m, tenth);
  if (!jump.made) return false;
  const std::int32_t exponent = st.exponent;
  st.exponent -= jump.count + 1;
  tiny_jump::DigitRadius<Real> radius(jump.radius_units);
  if (write_fraction_digits(st, jump.value, type, radius, true)) return true;
  // Nothing was written before the fraction's digits (st.last == 2): back to " 0".
  st.digits.assign(" 0");
  st.last = 2;
  st.exponent = exponent;
  return false;
}

// Fraction digits of m (the magnitude's fractional part, or the whole magnitude below 1). With
// `jump`, the tiny jump takes the place of the scaling wherever it is proven to change nothing.
template <class Real>
void fraction_digits(StrRealState<Real>& st, Real m, std::int32_t f, treal_type type, bool jump) {
  const Constants<Real>& k = constants<Real>();
  if (f >= 0 && st.budget > f) st.budget = f;

  if (st.last == 2 && !(m == k.zero)) {
    const Real tenth = k.tenth - st.correction;
    if (jump && f < 0 && m < kTinyJumpCeiling<Real> && JumpedFractionDigits(st, m, tenth, type)) return;
    const std::int32_t scaled = ScaleUpToTenth(m, tenth, DecidingSteps(f, st.budget));
    st.exponent -= scaled;
    if (f >= 0) st.budget -= scaled;
    --st.exponent;
  }

  if (st.budget < 0) return;
  tiny_jump::NoRadius exact;
  write_fraction_digits(st, m, type, exact, jump);
}

void fixed_layout(ShortString& text, bool negative, std::int32_t e, std::int32_t f) {
  std::int32_t L = 2;
  if (negative) {
    L = 3;
  } else {
    text.erase(0);
  }
  const auto length = [&] { return static_cast<std::int32_t>(text.size()); };
  std::int32_t point;  // 1-based
  if (e >= 0) {
    if (e + L + f - 1 > length()) {
      const std::int32_t missing = e + L + f - length();
      text.append(kZeroRun.substr(0, static_cast<std::size_t>(missing)));
    }
    point = e + L;
  } else {
    text.insert(static_cast<std::size_t>(L - 2), kZeroRun.substr(0, static_cast<std::size_t>(-e)));
    point = L;
  }
  text.insert(static_cast<std::size_t>(point - 1), ".");
  text.resize(static_cast<std::size_t>(f > 0 ? point + f : point - 1));
}

void scientific_layout(ShortString& text, std::int32_t e, std::int32_t exp_width) {
  text.insert(2, ".");
  // |e| is below 10^5 (the extended range ends near 10^4932), so a few digits suffice.
  char exp_digits[12];
  std::int32_t n = 0;
  std::int32_t magnitude = e < 0 ? -e : e;
  do {
    exp_digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  text.append("E");
  text.push_back(e < 0 ? '-' : '+');
  for (std::int32_t pad = n; pad < exp_width - 2; ++pad) text.push_back('0');
  while (n > 0) text.push_back(exp_digits[--n]);
}

// Infinities and NaNs, told apart by the bits of the extended format.
bool special_text(ExtendedBits bits, ShortString& text) {
  if (biased_exponent(bits) != kExponentMask) return false;
  const bool negative = sign_bit(bits);
  if ((bits.significand & ~kIntegerBit) != 0) {
    text.assign("Nan");
  } else {
    text.assign(negative ? "-Inf" : "+Inf");
  }
  return true;
}


// Blanks in front up to `len` characters. The text holds at most kCapacity characters and each
// blank pushes what does not fit off its end, so once kCapacity blanks are in, more change nothing:
// a wider field gives the same text at the same cost.
void align_right(ShortString& text, std::int32_t len) {
  const auto length = static_cast<std::int32_t>(text.size());
  if (length >= len) return;
  constexpr auto kCapacity = static_cast<std::int32_t>(ShortString::kCapacity);
  const std::int32_t needed = len - length;
  for (std::int32_t blanks = needed < kCapacity ? needed : kCapacity; blanks > 0;) {
    const std::int32_t piece = blanks > 40 ? 40 : blanks;
    text.insert(0, std::string_view("                                        ", static_cast<std::size_t>(piece)));
    blanks -= piece;
  }
}

// The digits from whole numbers (exact_digits.h), if they are certainly the steps': the digit
// string as the steps leave it after the guard digit's step, and the decimal exponent.
[[gnu::always_inline]] inline bool whole_number_digits(ShortString& text, std::int32_t& exponent, ExtendedBits magnitude,
                                                      const treal_params& params, treal_type type, std::int32_t budget,
                                                      std::int32_t f) {
  if (f >= 0 && exact_digits::BelowEveryDecimal(magnitude, f)) {
    // The scaling runs out of decimals below a tenth: f + 1 steps, no digit, "0." and f zeros.
    text.assign(" ");
    exponent = -f - 2;
    return true;
  }
#if CERCHIO_EXACT_DIGITS
  exact_digits::Digits d;
  const bool nudged = type != treal_type::single;
  const auto bound_of = [&](std::int32_t decade, std::int32_t p, bool tabled) {
    return exact_digits::BoundFor(decade, p, params, nudged, tabled);
  };
  if (!exact_digits::DigitsOf(magnitude, budget, f, d, bound_of)) return false;
  char digits[exact_digits::kMostDigits + 2];
  std::int32_t n = d.count;
  if (d.n == exact_digits::kPowers.ten[d.count]) {
    // The carry out of the leading digit: a 1 in the guard digit's place, one decade up.
    digits[0] = '1';
    for (std::int32_t i = 1; i <= n; ++i) digits[i] = '0';
    ++n;
    exponent = d.exponent + 1;
  } else {
    std::uint64_t rest = d.n;
    for (std::int32_t i = n - 1; i >= 0; --i) {
      digits[i] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    }
    exponent = d.exponent;
  }
  text.assign(" ");
  text.append(std::string_view(digits, static_cast<std::size_t>(n)));
  return true;
#else
  (void)text, (void)exponent, (void)magnitude, (void)params, (void)type, (void)budget, (void)f;
  return false;
#endif
}

// The ways to the same text: every step; the steps with the decade jump and the tiny jump where
// they are proven to change nothing; and those with the digits from whole numbers first.
enum class Way { steps, jumps, whole_numbers };

template <class Real, Way kWay>
[[gnu::always_inline]] inline ShortString StrReal(std::int32_t len, std::int32_t f, Real value, treal_type type) {
  constexpr bool kJump = kWay != Way::steps;
  const treal_params& params = real_type_params(type);
  if (len == kDefaultWidth) len = params.default_width;

  ShortString text;
  const ExtendedBits bits = real_bits(value);
  if (special_text(bits, text)) {
    align_right(text, len);
    return text;
  }

  const bool negative = sign_bit(bits);
  const Real magnitude = real_abs(value);

  text.assign(" 0");
  StrRealState<Real> st{text};
  st.correction = real_from_bits<Real>(params.correction);
  st.budget = params.significant_digits();
  if (f > st.budget) f = st.budget;
  if (f < 0) {
    if (len >= 0 && len < params.min_width) len = params.min_width;
    if (len > 0 && len < params.default_width) st.budget = len - params.exp_width - 2;
  }

  if (kWay != Way::whole_numbers ||
      !whole_number_digits(text, st.exponent, real_bits(magnitude), params, type, st.budget, f)) {
    GetIntPart(st, magnitude, kJump);
    const Real t = constants<Real>().one - st.correction;
    fraction_digits(st, magnitude > t ? real_frac(magnitude) : magnitude, f, type, kJump);

    if (st.at(2) == '0') {
      st.digits.erase(1);
    } else {
      ++st.exponent;
    }
  }
  if (negative) st.at(1) = '-';

  if (f < 0 || st.exponent > kLargestFixedExponent) {
    scientific_layout(text, st.exponent, params.exp_width);
  } else {
    fixed_layout(text, negative, st.exponent, f);
  }
  align_right(text, len);
  return text;
}

}  // namespace
}  // namespace conversions::str_real_steps

// The exact model of the conversions' digits. Everything here is exact rational arithmetic on the
// value's bits; no floating-point operation touches a value.
//
// What str_real prints, modelled: the magnitude x rounded half up at the position pos of its last
// shown digit, N = floor(x / 10^pos + 1/2), then laid out. With e the decade of x (10^e <= x <
// 10^(e+1)) and p the digit budget (at most 17 once the integer part has more than 18 digits, which
// is what its ring of 18 quotients keeps), pos = e + 1 - p in the scientific layout and
// max(e + 1 - p, -f) in the fixed one. A carry out of the leading digit (N = 10^p) shows one digit
// more in the scientific layout.
//
// The margin: how far the extended steps can move x. Its derivation lives beside the program's own
// use of it, in conversions/exact_digits.h, where str_real takes its digits from whole numbers
// inside it. In short: with beta = (count + K + 3 p + 32) u (1 + 2^-16), u = 2^-64, count the
// integer digits, K the leading zeros and p the budget, what str_real prints is R(v) for some v in
// [x (1 - beta), x (1 + c') (1 + beta)], c' the correction (none for the single's row), and R the
// exact rounding above, which keeps the order: where it gives the same N at both ends, that N is
// the printed one. Values whose window [x (1-beta)(1-2u), x (1+beta)(1+2u) / (1 - 10c)] holds a
// power of ten are not checked, nor those whose ends round differently. The model applies that in
// exact rationals, apart from the program's whole-number form of it.
#include "tests/conversions/decimal_model.h"

#include <gmpxx.h>

#include <algorithm>
#include <cstdlib>

namespace digits_model {
namespace {

// The six parameter rows: default width, minimum scientific width, exponent width, and the
// correction written as mantissa * 10^exponent (each row's epsilon to 11 digits).
struct TypeRow {
  int default_width;
  int min_width;
  int exp_width;
  long correction_digits;
  int correction_exponent;
};

constexpr TypeRow kRows[] = {
    {16, 8, 4, 11920928955, -17},   // single: 1.1920928955E-07
    {22, 9, 5, 22204460493, -26},   // double: 2.2204460493E-16
    {25, 10, 6, 10842021725, -29},  // extended: 1.0842021725E-19
    {23, 10, 6, 22204460493, -26},
    {25, 10, 0, 10842021725, -29},
    {25, 10, 6, 10842021725, -29},
};

constexpr int kExtendedBias = 16383;
constexpr int kSignificandBits = 64;

mpz_class power_of_ten(unsigned long n) {
  mpz_class p;
  mpz_ui_pow_ui(p.get_mpz_t(), 10, n);
  return p;
}

// q * 10^n for any sign of n.
mpq_class scaled(const mpq_class& q, long n) {
  mpq_class r = q;
  if (n >= 0) {
    r *= mpq_class(power_of_ten(static_cast<unsigned long>(n)));
  } else {
    r /= mpq_class(power_of_ten(static_cast<unsigned long>(-n)));
  }
  r.canonicalize();
  return r;
}

mpq_class power_of_two(long n) {
  mpz_class p = 1;
  if (n >= 0) {
    p <<= static_cast<mp_bitcnt_t>(n);
    return mpq_class(p);
  }
  p <<= static_cast<mp_bitcnt_t>(-n);
  return mpq_class(mpz_class(1), p);
}

// floor(log10 q) for q > 0.
long floor_log10(const mpq_class& q) {
  const long bits = static_cast<long>(mpz_sizeinbase(q.get_num_mpz_t(), 2)) -
                    static_cast<long>(mpz_sizeinbase(q.get_den_mpz_t(), 2));
  long e = bits * 30103 / 100000 - 1;  // an estimate a little low, then corrected exactly
  while (scaled(mpq_class(1), e) > q) --e;
  while (scaled(mpq_class(1), e + 1) <= q) ++e;
  return e;
}

mpz_class round_half_up(const mpq_class& q) {
  const mpq_class shifted = q + mpq_class(1, 2);
  mpz_class n;
  mpz_fdiv_q(n.get_mpz_t(), shifted.get_num_mpz_t(), shifted.get_den_mpz_t());
  return n;
}

std::string digits_of(const mpz_class& n) { return n.get_str(10); }

std::string scientific_text(bool negative, const std::string& digits, long exponent, int exp_width) {
  std::string text(1, negative ? '-' : ' ');
  text += digits.substr(0, 1);
  text += '.';
  text += digits.substr(1);
  std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
  if (static_cast<int>(magnitude.size()) < exp_width - 2) {
    magnitude.insert(0, static_cast<std::size_t>(exp_width - 2) - magnitude.size(), '0');
  }
  return text + "E" + (exponent < 0 ? "-" : "+") + magnitude;
}

// N * 10^pos with f decimals, laid out as the fixed layout does it: the digits, then zeros up to
// the f-th decimal, but never more than 40 at once (the run of zeros they are cut from).
std::string fixed_text(bool negative, const mpz_class& n, long pos, int f) {
  const std::string sign = negative ? "-" : "";
  if (n == 0) return sign + "0" + (f > 0 ? "." + std::string(static_cast<std::size_t>(f), '0') : "");
  std::string digits = digits_of(n);
  const long exponent = pos + static_cast<long>(digits.size()) - 1;  // of the leading digit
  const long missing = exponent + 1 + f - static_cast<long>(digits.size());
  if (missing > 0) digits.append(static_cast<std::size_t>(std::min<long>(missing, 40)), '0');
  if (exponent < 0) digits.insert(0, static_cast<std::size_t>(-exponent), '0');
  const std::size_t point = exponent < 0 ? 1 : static_cast<std::size_t>(exponent) + 1;
  std::string text = sign + digits.substr(0, point);
  if (f > 0) text += "." + digits.substr(point, static_cast<std::size_t>(f));
  return text;
}

std::string aligned(const std::string& text, std::int32_t len) {
  constexpr std::size_t kCapacity = 255;
  std::string out = text;
  if (len > static_cast<std::int32_t>(text.size())) {
    const auto blanks = std::min<std::size_t>(static_cast<std::size_t>(len) - text.size(), kCapacity);
    out.insert(0, blanks, ' ');
  }
  if (out.size() > kCapacity) out.resize(kCapacity);
  return out;
}

mpq_class magnitude_of(Bits value) {
  const long exponent = (value.sign_exponent & 0x7FFF) - kExtendedBias - (kSignificandBits - 1);
  return mpq_class(mpz_class(std::to_string(value.significand), 10)) * power_of_two(exponent);
}

}  // namespace

Expected str_real_text(std::int32_t len, std::int32_t f, Bits value, int type) {
  const TypeRow& row = kRows[type];
  const int biased = value.sign_exponent & 0x7FFF;
  const bool zero = biased == 0 && value.significand == 0;
  const bool normal = biased != 0 && biased != 0x7FFF && (value.significand >> 63) != 0;
  if (!zero && !normal) return {Verdict::not_modelled, {}};

  if (len == -32767) len = row.default_width;
  const bool negative = (value.sign_exponent & 0x8000) != 0;
  int budget = row.default_width - row.exp_width - 2;
  if (f > budget) f = budget;
  if (f < 0) {
    if (len >= 0 && len < row.min_width) len = row.min_width;
    if (len > 0 && len < row.default_width) budget = len - row.exp_width - 2;
  }

  if (zero) {
    if (f >= 0) return {Verdict::text, aligned(fixed_text(negative, 0, 0, f), len)};
    return {Verdict::text, aligned(scientific_text(negative, std::string(static_cast<std::size_t>(budget), '0'), 0, row.exp_width), len)};
  }

  const mpq_class x = magnitude_of(value);
  const long e = floor_log10(x);
  const long count = e >= 0 ? e + 1 : 0;    // integer digits
  const long leading_zeros = e < 0 ? -e - 1 : 0;
  if (count > 18) budget = std::min(budget, 17);
  const long pos = f < 0 ? e + 1 - budget : std::max<long>(e + 1 - budget, -f);

  const mpq_class u = power_of_two(-64);
  const mpq_class beta = mpq_class(count + leading_zeros + 3 * budget + 32) * u * (1 + power_of_two(-16));
  const mpq_class c(mpz_class(row.correction_digits) * mpq_class(scaled(mpq_class(1), row.correction_exponent)));
  const mpq_class nudge = type == 0 ? mpq_class(0) : c;

  const mpq_class low = x * (1 - beta);
  const mpq_class high = x * (1 + nudge) * (1 + beta);
  const mpq_class window_low = low * (1 - 2 * u);
  const mpq_class window_high = std::max(high, mpq_class(x * (1 + beta) * (1 + 2 * u) / (1 - 10 * c)));
  if (floor_log10(window_low) != floor_log10(window_high)) return {Verdict::near_power_of_ten, {}};

  const mpz_class n = round_half_up(scaled(low, -pos));
  if (round_half_up(scaled(high, -pos)) != n) return {Verdict::near_rounding_boundary, {}};

  const std::string digits = digits_of(n);
  const long shown_exponent = pos + static_cast<long>(digits.size()) - 1;
  // Fixed texts hold at most 36 integer digits; from 10^36 on the scientific layout takes over.
  if (f < 0 || shown_exponent > 35) {
    return {Verdict::text, aligned(scientific_text(negative, digits, shown_exponent, row.exp_width), len)};
  }
  return {Verdict::text, aligned(fixed_text(negative, n, pos, f), len)};
}

std::optional<Bits> val_real_value(std::string_view token) {
  std::size_t i = 0;
  while (i < token.size() && (token[i] == ' ' || token[i] == '\t')) ++i;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  std::string digits;
  long fraction_digits = 0;
  bool point = false;
  for (; i < token.size(); ++i) {
    const char ch = token[i];
    if (ch >= '0' && ch <= '9') {
      digits += ch;
      if (point) ++fraction_digits;
    } else if (ch == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits.empty() || digits.size() > 19) return std::nullopt;
  long exponent = 0;
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    bool exponent_negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) exponent_negative = token[i++] == '-';
    if (i == token.size()) return std::nullopt;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
      exponent = exponent * 10 + (token[i] - '0');
      if (exponent > 1000) return std::nullopt;
    }
    if (exponent_negative) exponent = -exponent;
  }
  if (i != token.size()) return std::nullopt;
  const long scale = exponent - fraction_digits;
  if (scale < -27 || scale > 27) return std::nullopt;

  const std::uint16_t sign = negative ? 0x8000 : 0;
  const mpq_class q = scaled(mpq_class(mpz_class(digits, 10)), scale);
  if (q == 0) return Bits{sign, 0};

  // The 64-bit significand nearest to q * 2^-shift, ties to even.
  long shift = static_cast<long>(mpz_sizeinbase(q.get_num_mpz_t(), 2)) -
               static_cast<long>(mpz_sizeinbase(q.get_den_mpz_t(), 2)) - kSignificandBits;
  mpz_class significand;
  mpq_class rest;
  for (;;) {
    const mpq_class s = q * power_of_two(-shift);
    mpz_fdiv_q(significand.get_mpz_t(), s.get_num_mpz_t(), s.get_den_mpz_t());
    if (significand >= power_of_two(kSignificandBits).get_num()) {
      ++shift;
    } else if (significand < power_of_two(kSignificandBits - 1).get_num()) {
      --shift;
    } else {
      rest = s - mpq_class(significand);
      break;
    }
  }
  if (rest > mpq_class(1, 2) || (rest == mpq_class(1, 2) && mpz_odd_p(significand.get_mpz_t()))) {
    ++significand;
    if (significand == power_of_two(kSignificandBits).get_num()) {
      significand >>= 1;
      ++shift;
    }
  }
  const long biased = shift + kExtendedBias + (kSignificandBits - 1);
  return Bits{static_cast<std::uint16_t>(sign | biased), std::strtoull(significand.get_str(10).c_str(), nullptr, 10)};
}

std::string exact_decimal(Bits value) {
  const int biased = value.sign_exponent & 0x7FFF;
  if (biased == 0x7FFF) return "not finite";
  const std::string sign = (value.sign_exponent & 0x8000) ? "-" : "";
  const long exponent = std::max(biased, 1) - kExtendedBias - (kSignificandBits - 1);
  // A binary fraction 2^-n has exactly n decimals.
  const long decimals = exponent < 0 ? -exponent : 0;
  const mpq_class x = mpq_class(mpz_class(std::to_string(value.significand), 10)) * power_of_two(exponent);
  const mpq_class shifted = scaled(x, decimals);
  const std::string digits = shifted.get_num().get_str(10);  // an integer: the denominator is 1
  return sign + fixed_text(false, mpz_class(digits, 10), -decimals, static_cast<int>(decimals));
}

}  // namespace digits_model

// An independent model of the conversions' digits, in exact arithmetic (GMP) on a value's bits.
// It shares no code with the conversions: it knows the six type rows, the layouts and the rounding
// rule (half up at the last shown digit), and works out every text from the exact value instead of
// from the chain of extended operations. Where that chain may land on the other side of a
// rounding boundary than the exact value, the model says so instead of guessing (see
// decimal_model.cpp for the margin and its derivation).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace digits_model {

// An extended value by its fields, as the x87 stores it.
struct Bits {
  std::uint16_t sign_exponent;
  std::uint64_t significand;
  friend bool operator==(const Bits&, const Bits&) = default;
};

enum class Verdict {
  text,                    // `text` is what str_real must print
  near_power_of_ten,       // the arithmetic may pick the neighbouring decade: not checked
  near_rounding_boundary,  // the arithmetic may round the last digit either way: not checked
  not_modelled,            // infinities, NaNs, denormals and unnormals: left to the hand tables
};

struct Expected {
  Verdict verdict;
  std::string text;  // set for Verdict::text
};

// The text str_real(len, f, value, type) prints, where the margin allows one answer. `type` is
// the type code 0..5; len -32767 stands for the type's default width.
Expected str_real_text(std::int32_t len, std::int32_t f, Bits value, int type);

// The extended value nearest to the decimal number `token` (ties to even), for tokens that val_real
// takes whole and computes without a rounding before its last step: blanks and tabs, a sign,
// at most 19 digits with or without a point, an exponent, and a net power of ten within +-27.
// Nothing for any other token.
std::optional<Bits> val_real_value(std::string_view token);

// The exact decimal expansion of a value, for failure messages.
std::string exact_decimal(Bits value);

}  // namespace digits_model

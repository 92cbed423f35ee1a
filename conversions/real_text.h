// Conversions between reals and decimal text, computed step by step in the 80-bit extended
// format so that every printed digit and every accepted number is the same on every machine.
#pragma once

#include <cstdint>

#include "extended/extended.h"
#include "fixed_text/short_string.h"

namespace conversions {

// The texts taken and given are the program's fixed text.
using fixed_text::ShortString;

// The storage format of the value handed to str_real; it selects widths and the digit budget.
enum class treal_type : std::uint8_t {
  single = 0,
  double_ = 1,
  extended = 2,
  other3 = 3,
  other4 = 4,
  other5 = 5,
};

inline constexpr std::int32_t kDefaultWidth = -32767;  // "use the type's default width"

// `len`: field width (kDefaultWidth for the type's default); `f`: decimals, negative for the
// scientific layout. Never fails; the result is right-aligned in `len` and never cut.
template <class Real>
ShortString str_real_in(std::int32_t len, std::int32_t f, Real value, treal_type type);
inline ShortString str_real(std::int32_t len, std::int32_t f, extended::Extended value, treal_type type) {
  return str_real_in<extended::Extended>(len, f, value, type);
}

// Converts the text of a real number: blanks and tabs, an optional sign, digits with an optional
// point and fraction, and an optional exponent. `code` is 0 when every character was used, else
// the 1-based position of the first one that was not (the value is then +0). A result beyond the
// extended range overflows inside the conversion, which traps in the program's floating-point
// mode. An exponent of any length counts as its value: its digits saturate instead of wrapping
// around, so a huge exponent of either sign overflows while its power of ten is built.
template <class Real>
Real val_real_in(const ShortString& text, std::int32_t& code);
inline extended::Extended val_real(const ShortString& text, std::int32_t& code) { return val_real_in<extended::Extended>(text, code); }

// The program's own objects hold both for Extended alone. On an x86 machine the tests and
// benchmarks that check and time the software arithmetic against the x87 link them for
// SoftExtended too, compiled into a library of their own (cerchio_conversions_soft).

}  // namespace conversions

// val_real on arbitrary text of up to 255 characters. Besides never crashing, the position must be
// 0 or inside 1..length+1, a rejected text must give +0, a number small enough that every step but
// the last is exact must come out as the correctly rounded value strtold gives, and value and
// position must be those of its steps alone (the sum in the extended type from the first digit).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "check.h"
#include "conversions/real_text.h"
#include "conversions/val_real_by_steps.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What the text says when it is a whole number of the accepted syntax: how many significant
// digits the mantissa has and its net power of ten. Exponent digits saturate, as in the
// conversion, so an exponent of any length is judged by its value.
struct Shape {
  int significant_digits = 0;
  long long net_power = 0;
};

bool ParseWhole(const std::string& s, Shape& shape) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  bool any_digit = false;
  bool leading = true;
  int fraction = 0;
  auto take_digit = [&](char c) {
    any_digit = true;
    if (leading && c == '0') return;
    leading = false;
    ++shape.significant_digits;
  };
  while (i < s.size() && IsDigit(s[i])) take_digit(s[i++]);
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) take_digit(s[i++]), ++fraction;
  }
  if (!any_digit) return false;
  long long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    int sign = 1;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) sign = s[i++] == '-' ? -1 : 1;
    if (i == s.size() || !IsDigit(s[i])) return false;
    while (i < s.size() && IsDigit(s[i])) {
      exponent = exponent * 10 + (s[i++] - '0');
      if (exponent > 1000000000) exponent = 1000000000;
    }
    exponent *= sign;
  }
  if (i != s.size()) return false;
  shape.net_power = exponent - fraction;
  return true;
}

bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

std::string Hex(long double v) {
  unsigned char bytes[10];
  std::memcpy(bytes, &v, 10);
  std::string out;
  for (int i = 9; i >= 0; --i) {
    static const char digits[] = "0123456789ABCDEF";
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > conversions::ShortString::kCapacity) return -1;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::int32_t code = -1;
  const long double value = conversions::val_real(conversions::ShortString(text), code);

  FUZZ_CHECK(code == 0 || (code >= 1 && code <= static_cast<std::int32_t>(size) + 1),
             "text \"%s\": position %d", text.c_str(), code);
  if (code != 0) {
    FUZZ_CHECK(SameBits(value, 0.0L), "text \"%s\": position %d with value %s", text.c_str(), code,
               Hex(value).c_str());
  }

  std::int32_t stepped_code = -1;
  const long double stepped = conversions::val_real_by_steps_in<long double>(conversions::ShortString(text), stepped_code);
  FUZZ_CHECK(SameBits(value, stepped) && code == stepped_code, "text \"%s\": %s at %d, by the steps %s at %d",
             text.c_str(), Hex(value).c_str(), code, Hex(stepped).c_str(), stepped_code);

  Shape shape;
  const bool whole = ParseWhole(text, shape);
  FUZZ_CHECK(whole == (code == 0), "text \"%s\": position %d, but the syntax says %s", text.c_str(), code,
             whole ? "whole" : "not whole");
  if (whole && shape.significant_digits <= 19 && shape.net_power >= -27 && shape.net_power <= 27) {
    const long double expected = std::strtold(text.c_str(), nullptr);
    FUZZ_CHECK(SameBits(value, expected), "text \"%s\": %s, strtold %s", text.c_str(), Hex(value).c_str(),
               Hex(expected).c_str());
  }
  return 0;
}

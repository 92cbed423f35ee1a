// str_real on arbitrary 80-bit patterns (denormals, unnormals, pseudo-infinities, NaNs) with every
// type code, the default width, widths -1..300 and decimals -1..40: it must never crash, never
// give more than 255 characters, give only characters a number text can hold, and give the text
// of its steps alone (the decade jump changes no digit).
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "check.h"
#include "conversions/real_text.h"
#include "conversions/str_real_by_steps.h"

namespace {

bool Allowed(char c) {
  return (c >= '0' && c <= '9') || std::string_view(" -+.EInfa").find(c) != std::string_view::npos ||
         c == 'N';
}

}  // namespace

// Input: ten bytes of the value (little-endian, as the processor stores it), one byte for the type
// code, two for the width (the last of 303 choices is the default width), one for the decimals.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 14) return -1;
  long double value = 0;
  std::memcpy(&value, data, 10);
  const auto type = static_cast<conversions::treal_type>(data[10] % 6);
  const int width_choice = (data[11] | data[12] << 8) % 303;
  const std::int32_t width = width_choice == 302 ? conversions::kDefaultWidth : width_choice - 1;
  const std::int32_t decimals = static_cast<std::int32_t>(data[13] % 42) - 1;

  const conversions::ShortString text = conversions::str_real(width, decimals, value, type);
  const std::string shown(text.view());
  FUZZ_CHECK(text.size() <= 255, "length %zu", text.size());
  for (char c : text.view()) {
    FUZZ_CHECK(Allowed(c), "width %d decimals %d type %d: character %d in \"%s\"", width, decimals,
               data[10] % 6, c, shown.c_str());
  }
  const conversions::ShortString stepped = conversions::str_real_by_steps_in(width, decimals, value, type);
  FUZZ_CHECK(text.view() == stepped.view(), "width %d decimals %d type %d: \"%s\", by the steps \"%s\"", width,
             decimals, data[10] % 6, shown.c_str(), std::string(stepped.view()).c_str());
  // Right alignment: a text shorter than a positive width would have been padded.
  if (width > 0 && width <= 255) {
    FUZZ_CHECK(text.size() >= static_cast<std::size_t>(width), "width %d: \"%s\"", width, shown.c_str());
  }
  return 0;
}

// Code addresses in a report differ from build to build; tests compare the text around them.
#pragma once

#include <cstddef>
#include <string>

namespace e2e {

// "$" and eight upper-case hex digits become "$XXXXXXXX"; nothing else changes, so a ninth digit
// or lower-case digits still show.
inline std::string mask_addresses(std::string text) {
  const auto upper_hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  for (std::size_t i = 0; i + 8 < text.size(); ++i) {
    if (text[i] != '$') continue;
    bool address = true;
    for (std::size_t k = 1; k <= 8; ++k) address = address && upper_hex(text[i + k]);
    if (address) text.replace(i + 1, 8, "XXXXXXXX");
  }
  return text;
}

}  // namespace e2e

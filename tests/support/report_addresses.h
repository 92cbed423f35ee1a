// The code addresses in a report: "$" and eight upper-case hexadecimal digits. They differ from
// build to build, so most tests compare the text around them; a few read them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace support {

// Where each address stands in `text`: the index of its "$". A ninth digit or lower-case digits
// do not make an address shorter or different: such text is no address.
inline std::vector<std::size_t> ReportAddressPositions(std::string_view text) {
  const auto upper_hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  std::vector<std::size_t> positions;
  for (std::size_t i = 0; i + 8 < text.size(); ++i) {
    if (text[i] != '$') continue;
    bool address = true;
    for (std::size_t k = 1; k <= 8; ++k) address = address && upper_hex(text[i + k]);
    if (address) positions.push_back(i);
  }
  return positions;
}

// Each address's digits become "XXXXXXXX"; nothing else changes.
inline std::string mask_addresses(std::string text) {
  for (std::size_t at : ReportAddressPositions(text)) text.replace(at + 1, 8, "XXXXXXXX");
  return text;
}

// The addresses' values, in the order they stand.
inline std::vector<unsigned long> ReportAddresses(std::string_view text) {
  std::vector<unsigned long> values;
  for (std::size_t at : ReportAddressPositions(text)) values.push_back(std::stoul(std::string(text.substr(at + 1, 8)), nullptr, 16));
  return values;
}

}  // namespace support

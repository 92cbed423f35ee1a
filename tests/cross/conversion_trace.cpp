// Prints what the conversions make of each input line, so that builds for different processors
// can be compared byte for byte on the same input:
//   S <sign-exponent hex> <significand hex> <len> <decimals> <type>   str_real of that extended value
//   V <text>                                                         val_real of the text
// str_real's text is printed between brackets; val_real's value as its bits, with the position.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "extended/extended.h"
#include "conversions/real_text.h"

int main() {
  char line[512];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    std::size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n') line[--length] = '\0';
    if (line[0] == 'S') {
      unsigned sign_exponent = 0;
      std::uint64_t significand = 0;
      int len = 0, decimals = 0, type = 0;
      if (std::sscanf(line + 1, "%x %" SCNx64 " %d %d %d", &sign_exponent, &significand, &len, &decimals, &type) != 5) continue;
      const extended::Extended value = extended::real_from_bits<extended::Extended>(
          {static_cast<std::uint16_t>(sign_exponent), significand});
      const conversions::ShortString text = conversions::str_real(len, decimals, value, static_cast<conversions::treal_type>(type % 6));
      std::printf("[%.*s]\n", static_cast<int>(text.size()), text.view().data());
    } else if (line[0] == 'V' && length >= 2) {
      std::int32_t code = 0;
      const extended::Extended value = conversions::val_real(conversions::ShortString(std::string_view(line + 2, length - 2)), code);
      const extended::ExtendedBits bits = extended::real_bits(value);
      std::printf("%04x %016" PRIx64 " %d\n", bits.sign_exponent, bits.significand, code);
    }
  }
  return 0;
}

#include "console/read_steps.h"
#include "console/text_io.h"

namespace console {
using namespace conversions;
using extended::Extended;

Extended ReadReal(TextRec& t) {
  if (!CheckRead(t)) return Extended{};
  ShortString token;
  if (IgnoreSpaces(t)) {
    // Blanks up to the end of input are an empty answer, not a wrong one.
    if (UsedUp(t)) return Extended{};
    ReadNumeric(t, token, ShortString::kCapacity);
  }
  std::int32_t code = 0;
  const Extended value = val_real(token, code);
  if (code != 0) InOutRes = 106;
  return value;
}

}  // namespace console

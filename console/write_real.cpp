#include "console/text_io.h"

namespace console {
using namespace conversions;
using extended::Extended;

void WriteReal(treal_type type, std::int32_t decimals, std::int32_t width, TextRec& t, Extended value) {
  if (InOutRes != 0) return;
  // The conversion pads to the width itself; WriteString pads again only a text it left short.
  const ShortString text = str_real(width, decimals, value, type);
  WriteString(width, t, text.view());
}

}  // namespace console

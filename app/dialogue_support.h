// What the dialogue uses besides the channels and the run end.
#pragma once

#include "app/dialogue.h"
#include "app/run_end.h"
#include "console/text_io.h"

namespace app {

using console::Input;
using console::Output;
using console::ReadChar;
using console::ReadlnEnd;
using console::ReadReal;
using console::treal_type;
using console::WriteEnd;
using console::WritelnEnd;
using console::WriteReal;
using console::WriteString;

// The x87 unit's built-in pi: 0xC90FDAA22168C235 * 2^-62, rounded to nearest from the true value.
inline constexpr long double kPi = 0xC.90FDAA22168C235p-2L;

// True when the answer just read is the end of an input that can never deliver another line (an
// exhausted file or a closed pipe): asking again would repeat the question without end. A console
// can always deliver another line, so there the question is asked again.
bool InputExhausted(char answer);

}  // namespace app

// The circle calculator's dialogue: the state it keeps for the whole run, and the names its
// statements are written in.
#pragma once

#include "app/runtime/dialogue_code.h"
#include "app/runtime/run_end.h"
#include "app/start_up.h"
#include "console/std_channels.h"
#include "console/text_io.h"

namespace app {

// Held in memory, never in registers: a value that does not fit a double is caught when it is
// stored and reported where the variable is next read.
extern volatile double RAGGIO;
extern volatile double AREA;
extern volatile double PERIMETRO;
extern char SCELTA;

// Starts the runtime, runs the dialogue and ends the process.
[[noreturn]] void main();

using extended::Extended;
using console::Input;
using extended::Load;
using extended::Store;
using console::InputExhausted;
using console::Output;
using console::ReadChar;
using console::ReadlnEnd;
using console::ReadReal;
using conversions::treal_type;
using console::WriteEnd;
using console::WritelnEnd;
using console::WriteReal;
using console::WriteString;

// The x87 unit's built-in pi: 0xC90FDAA22168C235 * 2^-62, rounded to nearest from the true value.
// Both constants are exact in any format of 64 bits or more, and so in the extended format.
#if CERCHIO_HAS_X87
inline constexpr Extended kPi = 0xC.90FDAA22168C235p-2L;
inline constexpr Extended kTwo = 2.0L;
#else
inline constexpr Extended kPi = extended::kSoftPi;
inline constexpr Extended kTwo = extended::SoftExtended::from_bits(0x4000, extended::SoftExtended::kIntegerBit);
#endif

}  // namespace app

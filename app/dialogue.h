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

using extended::kPi;
inline constexpr Extended kTwo = extended::real_whole<Extended>(2);

}  // namespace app

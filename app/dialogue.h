// The circle calculator's dialogue and the state it keeps for the whole run.
#pragma once

namespace app {

// Held in memory, never in registers: a value that does not fit a double is caught when it is
// stored and reported where the variable is next read.
extern volatile double RAGGIO;
extern volatile double AREA;
extern volatile double PERIMETRO;
extern char SCELTA;

// Starts the runtime, runs the dialogue and ends the process.
[[noreturn]] void main();

}  // namespace app

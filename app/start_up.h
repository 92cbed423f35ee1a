// The start-up at the beginning of the dialogue, run before its first statement.
#pragma once

namespace app {

// Loads the floating-point mode, sets up the standard channels and installs the backtrace
// formatter that names the dialogue's source lines.
void InitializeUnits();

}  // namespace app

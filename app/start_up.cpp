/*
 * Runs the start-up steps in order; InOutRes is zeroed after SysInitStdIO, dropping any error left
 * there.
 */
#include "app/start_up.h"

#include "app/runtime/fpu.h"
#include "app/runtime/line_info.h"
#include "console/inout_res.h"
#include "console/std_channels.h"

namespace app {

void InitializeUnits() {
  InitFPUMode();
  console::SysInitStdIO();
  console::InOutRes = 0;
  InitLineInfo();
}

}  // namespace app

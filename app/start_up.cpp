#include "app/start_up.h"

#include "app/runtime/fpu.h"
#include "app/runtime/line_info.h"
#include "console/text_rec.h"

namespace app {

void InitializeUnits() {
  InitFPUMode();
  console::SysInitStdIO();
  console::InOutRes = 0;
  InitLineInfo();
}

}  // namespace app

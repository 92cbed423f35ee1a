#include "console/inout_res.h"

#include "platform/handles.h"

namespace console {

std::uint16_t InOutRes = 0;

void Errno2InOutRes() {
  const std::uint32_t error = platform::GetLastError();
  if (error >= 19 && error <= 31) {
    // The device errors, write-protected medium up to general failure, have their own range of
    // I/O results: 150 to 162.
    InOutRes = static_cast<std::uint16_t>(error + 131);
  } else if (error == 32 || error == 145 || error == 183) {
    // Sharing violation, directory not empty, already exists: all access denied.
    InOutRes = 5;
  } else {
    InOutRes = static_cast<std::uint16_t>(error);
  }
  platform::SetLastError(0);
}

std::uint16_t IOResult() {
  const std::uint16_t result = InOutRes;
  InOutRes = 0;
  return result;
}

}  // namespace console

/*
 * Tells a real end of input from a typed character 26 by also requiring an empty buffer and a
 * handle that is no character device.
 */
#include "app/dialogue_support.h"

#include "platform/handles.h"

namespace app {

bool InputExhausted(char answer) {
  constexpr char kEndOfInput = 26;
  return answer == kEndOfInput && Input.BufferEnd == 0 && Input.BufferPos >= Input.BufferEnd &&
         platform::GetFileType(Input.Handle) != platform::FILE_TYPE_CHAR;
}

}  // namespace app

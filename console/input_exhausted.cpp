#include "console/read_steps.h"
#include "console/text_io.h"
#include "platform/handles.h"

namespace console {

// ReadChar answers a stop character at end of input; only an empty, used-up buffer tells it from
// a stop character that was really read.
bool InputExhausted(const TextRec& t, char answer) {
  return answer == kStopChar && t.BufferEnd == 0 && UsedUp(t) &&
         platform::GetFileType(t.Handle) != platform::FILE_TYPE_CHAR;
}

}  // namespace console

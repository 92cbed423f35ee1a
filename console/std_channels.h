// The five standard channels on the standard handles, and their set-up.
#pragma once

#include <cstdint>

#include "console/text_rec.h"
#include "platform/handles.h"

namespace console {

// The standard handles as taken at start-up; 0 before.
extern platform::Handle StdInputHandle;
extern platform::Handle StdOutputHandle;
extern platform::Handle StdErrorHandle;

extern TextRec Input;
extern TextRec Output;
extern TextRec ErrOutput;
extern TextRec StdOut;
extern TextRec StdErr;

// Takes the standard handles and sets up the five channels; asks once per channel whether its
// handle is a character device, which decides for the whole run when its text is handed over.
void SysInitStdIO();

// Sets up one channel on `handle` in ModeInput or ModeOutput. Any other mode leaves the channel
// closed and records 102 in InOutRes. No run-time error can come of it: the set-up passes no other
// mode, and the start-up clears InOutRes right after the set-up.
void OpenStdIO(TextRec& t, std::int32_t mode, platform::Handle handle);

}  // namespace console

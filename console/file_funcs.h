// The routines a channel record holds for opening, refilling or emptying, and closing its
// handle. Used by the channel operations and the set-up only.
#pragma once

#include "console/text_rec.h"

namespace console {

// This program opens no channel by name: the call records 103, the code for a channel that is
// not open for the operation.
void FileOpenFunc(TextRec& t);

// One read of up to BufferSize bytes. A broken pipe is end of input and records nothing.
void FileReadFunc(TextRec& t);

// One write of the pending bytes; a failed or short write records 101 and drops them.
void FileWriteFunc(TextRec& t);

// Closes the handle unless it is a character device, and detaches it.
void FileCloseFunc(TextRec& t);

}  // namespace console

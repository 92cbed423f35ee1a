// A buffered text channel on one platform handle, and the five standard channels.
#pragma once

#include <cstdint>

#include "platform/handles.h"

namespace console {

inline constexpr std::int32_t ModeClosed = 0xD7B0;
inline constexpr std::int32_t ModeInput = 0xD7B1;
inline constexpr std::int32_t ModeOutput = 0xD7B2;
inline constexpr std::int32_t ModeInOut = 0xD7B3;
inline constexpr std::int32_t ModeAppend = 0xD7B4;

inline constexpr platform::Handle UnusedHandle = -1;
inline constexpr std::int32_t kTextBufferSize = 256;

// The stop character (Ctrl-Z). Read from the input it ends blank skipping, number tokens and line
// skipping (not ReadChar); ReadChar gives it for end of input.
inline constexpr char kStopChar = 26;
inline constexpr bool CtrlZMarksEOF = true;
// 0: lines end in LF, 1: CR LF, 2: CR.
inline constexpr std::uint8_t DefaultTextLineBreakStyle = 1;

struct TextRec;
using TextFunc = void (*)(TextRec&);

struct TextRec {
  platform::Handle Handle;
  std::int32_t Mode;
  std::int32_t BufferSize;
  std::int32_t BufferPos;  // input: next unread byte; output: bytes waiting
  std::int32_t BufferEnd;  // input: valid bytes in the buffer
  char* BufferPtr;         // always this record's own Buffer
  TextFunc OpenFunc;
  TextFunc TransferFunc;  // refills an input buffer or empties an output buffer
  TextFunc FlushFunc;     // null unless an output channel on a character device
  TextFunc CloseFunc;
  char Name[256];
  std::uint8_t LineBreak[4];  // count byte, then the characters
  char Buffer[kTextBufferSize];
};

// The I/O result: 0 for success; operations do nothing while it is nonzero.
extern std::uint16_t InOutRes;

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

// Sets up one channel on `handle` in ModeInput or ModeOutput. The set-up passes no other mode;
// one that does leaves the channel closed and InOutRes at 102 (run-time error 102).
void OpenStdIO(TextRec& t, std::int32_t mode, platform::Handle handle);

}  // namespace console

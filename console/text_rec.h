// A buffered text channel on one platform handle: the record and the constants it is read with.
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

}  // namespace console

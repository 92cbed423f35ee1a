/*
 * Binds the text channels to the platform's standard handles. SysInitStdIO fetches the handles
 * first, then OpenStdIO resets each record and installs the routines that later reads and writes
 * call through. Output and StdOut share a handle but not a buffer, as do ErrOutput and StdErr, so
 * text written to both appears in the order the buffers are emptied.
 */
#include "console/std_channels.h"

#include "console/file_funcs.h"
#include "console/inout_res.h"

namespace console {

platform::Handle StdInputHandle = 0;
platform::Handle StdOutputHandle = 0;
platform::Handle StdErrorHandle = 0;

TextRec Input;
TextRec Output;
TextRec ErrOutput;
TextRec StdOut;
TextRec StdErr;

namespace {

void SetLineBreak(TextRec& t, std::uint8_t style) {
  switch (style) {
    case 0:
      t.LineBreak[0] = 1;
      t.LineBreak[1] = 10;
      break;
    case 2:
      t.LineBreak[0] = 1;
      t.LineBreak[1] = 13;
      break;
    default:
      t.LineBreak[0] = 2;
      t.LineBreak[1] = 13;
      t.LineBreak[2] = 10;
      break;
  }
}

}  // namespace

void OpenStdIO(TextRec& t, std::int32_t mode, platform::Handle handle) {
  t = TextRec{};
  t.Handle = UnusedHandle;
  t.Mode = ModeClosed;
  t.BufferSize = kTextBufferSize;
  // Points into the record itself, so a plain copy of a TextRec would still use the original's
  // buffer.
  t.BufferPtr = t.Buffer;
  t.OpenFunc = FileOpenFunc;
  SetLineBreak(t, DefaultTextLineBreakStyle);

  if (mode != ModeInput && mode != ModeOutput) {
    // The mode is still ModeClosed here, so later reads and writes are refused before they reach
    // the null TransferFunc.
    InOutRes = 102;
    return;
  }
  t.Handle = handle;
  t.Mode = mode;
  t.CloseFunc = FileCloseFunc;
  if (mode == ModeInput) {
    t.TransferFunc = FileReadFunc;
  } else {
    t.TransferFunc = FileWriteFunc;
    // Asked once: a console shows every statement as it ends, anything else gets whole buffers.
    if (platform::GetFileType(handle) == platform::FILE_TYPE_CHAR) t.FlushFunc = FileWriteFunc;
  }
}

void SysInitStdIO() {
  StdInputHandle = platform::GetStdHandle(platform::STD_INPUT_HANDLE);
  StdOutputHandle = platform::GetStdHandle(platform::STD_OUTPUT_HANDLE);
  StdErrorHandle = platform::GetStdHandle(platform::STD_ERROR_HANDLE);
  OpenStdIO(Input, ModeInput, StdInputHandle);
  OpenStdIO(Output, ModeOutput, StdOutputHandle);
  OpenStdIO(ErrOutput, ModeOutput, StdErrorHandle);
  OpenStdIO(StdOut, ModeOutput, StdOutputHandle);
  OpenStdIO(StdErr, ModeOutput, StdErrorHandle);
}

}  // namespace console

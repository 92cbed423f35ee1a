#include "console/file_funcs.h"

#include "console/inout_res.h"
#include "platform/handles.h"

namespace console {

void FileOpenFunc(TextRec&) { InOutRes = 103; }

void FileReadFunc(TextRec& t) {
  std::uint32_t got = 0;
  if (!platform::ReadFile(t.Handle, t.BufferPtr, static_cast<std::uint32_t>(t.BufferSize), got)) {
    got = 0;
    if (platform::GetLastError() != platform::ERROR_BROKEN_PIPE) Errno2InOutRes();
  }
  t.BufferEnd = static_cast<std::int32_t>(got);
  t.BufferPos = 0;
}

void FileWriteFunc(TextRec& t) {
  if (t.BufferPos == 0) return;
  const auto pending = static_cast<std::uint32_t>(t.BufferPos);
  std::uint32_t written = 0;
  if (!platform::WriteFile(t.Handle, t.BufferPtr, pending, written)) Errno2InOutRes();
  if (written != pending) InOutRes = 101;
  // Whatever did not get out is dropped: a second attempt could repeat bytes that did.
  t.BufferPos = 0;
}

void FileCloseFunc(TextRec& t) {
  // A console is shared with whoever started the program; it is never closed from here.
  if (platform::GetFileType(t.Handle) != platform::FILE_TYPE_CHAR && !platform::CloseHandle(t.Handle)) {
    Errno2InOutRes();
  }
  t.Handle = UnusedHandle;
}

}  // namespace console

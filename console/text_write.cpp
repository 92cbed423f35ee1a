#include <cstring>

#include "console/text_io.h"

namespace console {
namespace {

// Puts n bytes into the buffer, emptying it through TransferFunc each time it overflows. A
// buffer that becomes exactly full waits for more bytes or a flush. `copy(dest, count)` supplies
// the next count bytes.
template <class Copy>
void PutBytes(TextRec& t, std::int32_t n, Copy copy) {
  while (n > t.BufferSize - t.BufferPos) {
    const std::int32_t room = t.BufferSize - t.BufferPos;
    copy(t.BufferPtr + t.BufferPos, room);
    t.BufferPos += room;
    t.TransferFunc(t);
    n -= room;
  }
  copy(t.BufferPtr + t.BufferPos, n);
  t.BufferPos += n;
}

void WriteBuffer(TextRec& t, const char* bytes, std::int32_t n) {
  PutBytes(t, n, [&bytes](char* dest, std::int32_t count) {
    std::memcpy(dest, bytes, static_cast<std::size_t>(count));
    bytes += count;
  });
}

void WriteBlanks(TextRec& t, std::int32_t n) {
  PutBytes(t, n, [](char* dest, std::int32_t count) { std::memset(dest, ' ', static_cast<std::size_t>(count)); });
}

// The mode test shared by every writing operation; records the failure and says whether to go on.
bool CheckWrite(TextRec& t) {
  if (t.Mode == ModeOutput) return true;
  InOutRes = t.Mode == ModeInput ? 105 : 103;
  return false;
}

}  // namespace

void WriteString(std::int32_t width, TextRec& t, std::string_view text) {
  if (InOutRes != 0 || !CheckWrite(t)) return;
  const auto length = static_cast<std::int32_t>(text.size());
  if (length < width) WriteBlanks(t, width - length);
  WriteBuffer(t, text.data(), length);
}

void WriteUnsigned(std::int32_t width, TextRec& t, std::uint32_t value) {
  if (InOutRes != 0) return;
  char digits[10];
  std::size_t first = sizeof digits;
  do {
    digits[--first] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  WriteString(width, t, std::string_view(digits + first, sizeof digits - first));
}

void WriteEnd(TextRec& t) {
  // Even after a failure: what the statement did put into a console's buffer is shown.
  if (t.FlushFunc != nullptr) t.FlushFunc(t);
}

void WritelnEnd(TextRec& t) {
  if (InOutRes != 0 || !CheckWrite(t)) return;
  WriteBuffer(t, reinterpret_cast<const char*>(t.LineBreak + 1), t.LineBreak[0]);
  if (t.FlushFunc != nullptr) t.FlushFunc(t);
}

void Flush(TextRec& t) {
  if (InOutRes != 0 || !CheckWrite(t)) return;
  t.TransferFunc(t);
}

}  // namespace console

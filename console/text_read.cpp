#include "console/read_steps.h"
#include "console/text_io.h"

namespace console {
using namespace conversions;
using extended::Extended;
namespace {

constexpr unsigned char kLf = 10;
constexpr unsigned char kCr = 13;

unsigned char Current(const TextRec& t) { return static_cast<unsigned char>(t.BufferPtr[t.BufferPos]); }

bool AtBlank(const TextRec& t) { return Current(t) <= 32; }

void CallFlushFunc(TextRec& t) {
  if (t.FlushFunc != nullptr) t.FlushFunc(t);
}

}  // namespace

bool CheckRead(TextRec& t) {
  if (InOutRes != 0) return false;
  if (t.Mode == ModeInput) {
    if (UsedUp(t)) t.TransferFunc(t);
    return true;
  }
  InOutRes = (t.Mode == ModeOutput || t.Mode == ModeAppend) ? 104 : 103;
  return false;
}

namespace {

// The move past a byte that is there and no stop character (each caller has just asked), with
// the refill of a buffer that it used up.
void PassChar(TextRec& t) {
  ++t.BufferPos;
  if (UsedUp(t)) t.TransferFunc(t);
}

}  // namespace

bool NextChar(TextRec& t, ShortString& token, std::size_t limit) {
  if (UsedUp(t) || AtStopChar(t)) return false;
  if (token.size() < limit) token.push_back(t.BufferPtr[t.BufferPos]);
  PassChar(t);
  return true;
}

bool IgnoreSpaces(TextRec& t) {
  if (UsedUp(t) || AtStopChar(t)) return false;
  // The skipped bytes go nowhere: no token to drop them into.
  while (AtBlank(t)) {
    PassChar(t);
    if (UsedUp(t) || AtStopChar(t)) return true;
  }
  return true;
}

void ReadNumeric(TextRec& t, ShortString& token, std::size_t limit) {
  while (token.size() < limit) {
    if (!UsedUp(t) && AtBlank(t)) return;
    if (!NextChar(t, token, limit)) return;
  }
}

char ReadChar(TextRec& t) {
  if (!CheckRead(t)) return 0;
  if (UsedUp(t)) return kStopChar;
  return t.BufferPtr[t.BufferPos++];
}

void ReadlnEnd(TextRec& t) {
  if (!CheckRead(t)) return;
  if (UsedUp(t)) {
    CallFlushFunc(t);
    return;
  }
  if (AtStopChar(t)) return;
  for (;;) {
    const auto c = Current(t);
    ++t.BufferPos;
    if (c == kLf) return;
    if (UsedUp(t)) {
      // A CR at the end of one refill and an LF at the start of the next are one line end.
      t.TransferFunc(t);
      if (UsedUp(t)) {
        CallFlushFunc(t);
        return;
      }
    }
    if (AtStopChar(t)) return;
    if (c == kCr) {
      if (Current(t) == kLf) ++t.BufferPos;
      return;
    }
  }
}

}  // namespace console

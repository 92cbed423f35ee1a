// Backtrace lines of the run-time error report.
#pragma once

#include <cstdint>

#include "fixed_text/short_string.h"
#include "console/text_rec.h"

namespace app {

using CodeAddress = const void*;
using BackTraceStrHook = fixed_text::ShortString (*)(CodeAddress addr);

// Formats one backtrace line; SysBackTraceStr until the start-up installs a richer formatter.
extern BackTraceStrHook BackTraceStrFunc;

// Frame-walk limit when the report goes to a character device.
inline constexpr std::uint16_t max_frame_dump = 8;

// Frame-walk limit on any other channel. A walk writes the line of the frame in hand before it
// counts the frame, so it writes one line more than either limit: 9 and 257.
inline constexpr unsigned kFrameWalkLimit = 256;

// The eight upper-case hexadecimal digits that stand for a code address in the report: its
// offset inside the loaded file that holds it, plus the file's fixed load address where it has
// one, so one build prints the same digits on every run.
void FormatCodeAddress(CodeAddress addr, char (&digits)[8]);

// "  $" and the eight digits.
fixed_text::ShortString SysBackTraceStr(CodeAddress addr);

// A frame's two links as the walk reads them: the link to the caller's frame, then the return
// location. A `const Frame*` is a frame address, which the links lie at a fixed distance from,
// not always at it (frame_record.h).
struct Frame {
  const Frame* caller;
  CodeAddress return_address;
};

CodeAddress get_caller_addr(const Frame* frame);
const Frame* get_caller_frame(const Frame* frame);

// The walk of a chain of frames the program does not vouch for: one a fault may have broken.
// Every walk of frames goes through it, each with its own stop rule on top. It reads each frame's
// links without ever faulting, and the chain ends at a frame that cannot be read and after a
// frame whose caller link does not lead to a higher address (the chain would loop or go astray);
// that last frame's links are still given, for the caller's rule to judge.
// Async-signal-safe: it reads memory through the platform and keeps its state in itself.
class UntrustedFrames {
 public:
  explicit UntrustedFrames(const Frame* start) : next_(start) {}

  // The next frame and its links; false at the chain's end.
  bool Next(const Frame*& frame, Frame& links);

 private:
  const Frame* next_;
};

// Writes one line for each calling frame from `frame` up, within the walk's limits. A frame whose
// links cannot be read ends the walk.
void dump_stack(console::TextRec& t, const Frame* frame);

}  // namespace app

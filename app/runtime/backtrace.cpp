/*
 * Turns a chain of stack frames into the report's backtrace lines. dump_stack chooses the limit by
 * the kind of channel, WalkFrames draws frames from UntrustedFrames, and each return address is
 * formatted through the BackTraceStrFunc hook. get_caller_addr and get_caller_frame read the links
 * directly, so they need a frame that is readable, or null.
 */
#include "app/runtime/backtrace.h"

#include <cstdint>

#include "app/runtime/frame_record.h"
#include "console/text_io.h"
#include "platform/exception_dispatch.h"
#include "platform/handles.h"
#include "platform/module.h"

namespace app {

BackTraceStrHook BackTraceStrFunc = SysBackTraceStr;

// An address inside a loaded module is rebased: 0x7F0000001234 in a module at 0x7F0000000000 with
// link base 0x400000 gives 00401234. One outside every module keeps its own value, and only the
// low 32 bits fit the eight digits.
void FormatCodeAddress(CodeAddress addr, char (&digits)[8]) {
  auto value = reinterpret_cast<std::uintptr_t>(addr);
  platform::LoadedModule module{};
  if (platform::FindLoadedModule(addr, module)) value = value - module.base + module.link_base;
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int i = 7; i >= 0; --i) {
    digits[i] = kHex[value & 0xF];
    value >>= 4;
  }
}

fixed_text::ShortString SysBackTraceStr(CodeAddress addr) {
  char digits[8];
  FormatCodeAddress(addr, digits);
  fixed_text::ShortString line("  $");
  line.append({digits, sizeof digits});
  return line;
}

namespace {

template <typename Link>
Link LinkAt(const Frame* frame, std::ptrdiff_t distance) {
  // Copied bytewise, so the read depends on neither the alignment nor the declared type of the
  // memory at that distance.
  Link link;
  __builtin_memcpy(&link, reinterpret_cast<const char*>(frame) + distance, sizeof link);
  return link;
}

// Async-signal-safe.
bool ReadLinks(const Frame* frame, Frame& links) {
  const auto at = reinterpret_cast<std::uintptr_t>(frame);
  return platform::ReadProcessMemory(at + kFrameRecord.caller_link, &links.caller, sizeof links.caller) &&
         platform::ReadProcessMemory(at + kFrameRecord.return_address, &links.return_address,
                                     sizeof links.return_address);
}

void WriteLine(console::TextRec& t, const fixed_text::ShortString& text) {
  console::WriteString(0, t, text.view());
  console::WritelnEnd(t);
}

// Stops at a frame without a return address, after one without a caller, and at the limits.
void WalkFrames(console::TextRec& t, const Frame* start, bool is_dev) {
  UntrustedFrames chain(start);
  const Frame* frame = nullptr;
  Frame links{};
  unsigned count = 0;
  while (chain.Next(frame, links)) {
    if (links.return_address == nullptr) return;
    WriteLine(t, BackTraceStrFunc(links.return_address));
    ++count;
    if (count > max_frame_dump && is_dev) return;
    if (count > kFrameWalkLimit) return;
  }
}

}  // namespace

CodeAddress get_caller_addr(const Frame* frame) {
  return frame ? LinkAt<CodeAddress>(frame, kFrameRecord.return_address) : nullptr;
}

const Frame* get_caller_frame(const Frame* frame) {
  return frame ? LinkAt<const Frame*>(frame, kFrameRecord.caller_link) : nullptr;
}

bool UntrustedFrames::Next(const Frame*& frame, Frame& links) {
  if (next_ == nullptr || !ReadLinks(next_, links)) {
    return false;
  }
  frame = next_;
  // The comparison is strict, so a frame that links to itself ends the chain. A null caller counts
  // as address 0 and ends it too.
  const bool goes_up = reinterpret_cast<std::uintptr_t>(links.caller) > reinterpret_cast<std::uintptr_t>(next_);
  next_ = goes_up ? links.caller : nullptr;
  return true;
}

void dump_stack(console::TextRec& t, const Frame* frame) {
  WalkFrames(t, frame, platform::GetFileType(t.Handle) == platform::FILE_TYPE_CHAR);
}

}  // namespace app

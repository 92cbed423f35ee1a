#include "app/runtime/backtrace.h"

#include <cstdint>

#include "console/text_io.h"
#include "platform/exception_dispatch.h"
#include "platform/handles.h"
#include "platform/module.h"

namespace app {

BackTraceStrHook BackTraceStrFunc = SysBackTraceStr;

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

CodeAddress get_caller_addr(const Frame* frame) { return frame ? frame->return_address : nullptr; }

const Frame* get_caller_frame(const Frame* frame) { return frame ? frame->caller : nullptr; }

namespace {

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

bool UntrustedFrames::Next(const Frame*& frame, Frame& links) {
  if (next_ == nullptr ||
      !platform::ReadProcessMemory(reinterpret_cast<std::uintptr_t>(next_), &links, sizeof links)) {
    return false;
  }
  frame = next_;
  const bool goes_up = reinterpret_cast<std::uintptr_t>(links.caller) > reinterpret_cast<std::uintptr_t>(next_);
  next_ = goes_up ? links.caller : nullptr;
  return true;
}

void dump_stack(console::TextRec& t, const Frame* frame) {
  WalkFrames(t, frame, platform::GetFileType(t.Handle) == platform::FILE_TYPE_CHAR);
}

}  // namespace app

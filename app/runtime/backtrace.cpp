#include "app/runtime/backtrace.h"

#include <cstdint>

#include "console/text_io.h"
#include "platform/exceptions.h"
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

conversions::ShortString SysBackTraceStr(CodeAddress addr) {
  char digits[8];
  FormatCodeAddress(addr, digits);
  conversions::ShortString line("  $");
  line.append({digits, sizeof digits});
  return line;
}

CodeAddress get_caller_addr(const Frame* frame) { return frame ? frame->return_address : nullptr; }

const Frame* get_caller_frame(const Frame* frame) { return frame ? frame->caller : nullptr; }

namespace {

void WriteLine(console::TextRec& t, const conversions::ShortString& text) {
  console::WriteString(0, t, text.view());
  console::WritelnEnd(t);
}

// The walk proper. It trusts nothing it reads: a link that does not lead to a higher address ends
// it, and so does a frame that cannot be read.
void WalkFrames(console::TextRec& t, const Frame* frame, bool is_dev) {
  auto previous = reinterpret_cast<std::uintptr_t>(frame) - 1;
  unsigned count = 0;
  Frame links{};
  while (reinterpret_cast<std::uintptr_t>(frame) > previous && ReadFrame(frame, links)) {
    if (links.return_address == nullptr) return;
    WriteLine(t, BackTraceStrFunc(links.return_address));
    if (links.caller == nullptr) return;
    ++count;
    if (count > max_frame_dump && is_dev) return;
    if (count > kFrameWalkLimit) return;
    previous = reinterpret_cast<std::uintptr_t>(frame);
    frame = links.caller;
  }
}

}  // namespace

bool ReadFrame(const Frame* frame, Frame& links) {
  return platform::ReadProcessMemory(reinterpret_cast<std::uintptr_t>(frame), &links, sizeof links);
}

void dump_stack(console::TextRec& t, const Frame* frame) {
  WalkFrames(t, frame, platform::GetFileType(t.Handle) == platform::FILE_TYPE_CHAR);
}

}  // namespace app

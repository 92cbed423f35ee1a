// The input side of the channels over a scripted platform: arbitrary bytes arriving in arbitrary
// refill sizes, with ends of input and failures in between. A fixed script of ReadReal, ReadChar
// and ReadlnEnd calls runs over them; it must terminate and never touch the buffer past the bytes
// a refill delivered. When every refill delivers bytes, the same calls must give the same values,
// characters and codes as when the bytes arrive in refills of the buffer's full size: where a
// refill boundary falls is the platform's business, never the reader's.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "check.h"
#include "console/std_channels.h"
#include "console/text_io.h"
#include "tests/fake_platform/fake_platform.h"

namespace {

// One refill of the script: the stream's next `count` bytes, an end of input, or a failure.
struct Step {
  enum Kind { Bytes, End, Fail } kind;
  std::uint32_t count = 0;  // Bytes: how many of the stream's next bytes arrive
  std::uint32_t error = 0;  // Fail: the platform error
};

// The platform's reads for a stream and its refill script: once the script is used up the rest of
// the stream arrives in pieces of the buffer's size, then end of input for ever.
std::deque<fake::Read> Reads(const std::string& stream, const std::vector<Step>& script) {
  std::deque<fake::Read> reads;
  std::size_t taken = 0;
  const auto next_bytes = [&](std::size_t count) {
    const std::size_t n = std::min(count, stream.size() - taken);
    reads.push_back({stream.substr(taken, n)});
    taken += n;
  };
  for (const Step& step : script) {
    switch (step.kind) {
      case Step::Bytes: next_bytes(step.count); break;
      case Step::End: reads.push_back({}); break;
      case Step::Fail: reads.push_back({"", step.error}); break;
    }
  }
  while (taken < stream.size()) next_bytes(console::kTextBufferSize);
  return reads;
}

enum Op : std::uint8_t { kReadReal, kReadChar, kReadlnEnd };

struct Outcome {
  Op op;
  unsigned char bits[10];  // the value of ReadReal, or the character of ReadChar in bits[0]
  std::uint16_t code;

  bool operator==(const Outcome& o) const {
    return op == o.op && code == o.code && std::memcmp(bits, o.bits, sizeof bits) == 0;
  }
};

std::vector<Outcome> Run(const std::string& stream, const std::vector<Step>& script, const std::vector<Op>& ops) {
  fake::Unguard();
  fake::state = fake::Platform{};
  fake::state.guard_undelivered = true;
  fake::state.reads = Reads(stream, script);
  console::InOutRes = 0;
  console::OpenStdIO(console::Input, console::ModeInput, 0);
  std::vector<Outcome> outcomes;
  for (Op op : ops) {
    Outcome o{op, {}, 0};
    switch (op) {
      case kReadReal: {
        const long double v = console::ReadReal(console::Input);
        std::memcpy(o.bits, &v, 10);
        break;
      }
      case kReadChar: o.bits[0] = static_cast<unsigned char>(console::ReadChar(console::Input)); break;
      case kReadlnEnd: console::ReadlnEnd(console::Input); break;
    }
    // The dialogue's check would end the run here; clearing the code lets the script go on.
    o.code = console::IOResult();
    const auto& in = console::Input;
    FUZZ_CHECK(in.BufferPos >= 0 && in.BufferEnd >= 0 && in.BufferEnd <= in.BufferSize &&
                   in.BufferPos <= in.BufferEnd,
               "buffer position %d, end %d", in.BufferPos, in.BufferEnd);
    outcomes.push_back(o);
  }
  fake::Unguard();
  return outcomes;
}

std::string Describe(const std::vector<Outcome>& outcomes) {
  static const char* const names[] = {"ReadReal", "ReadChar", "ReadlnEnd"};
  std::string text;
  for (const Outcome& o : outcomes) {
    text += names[o.op];
    text += " code " + std::to_string(o.code) + " bytes";
    for (unsigned char b : o.bits) text += " " + std::to_string(b);
    text += "\n";
  }
  return text;
}

}  // namespace

// Input: one byte for the number of calls and one per call; one byte for the number of refill
// steps and one per step (252: end of input, 253..255: failures, else that many bytes plus one);
// the rest is the byte stream.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t at = 0;
  auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };

  std::vector<Op> ops(next() % 24 + 1);
  for (Op& op : ops) op = static_cast<Op>(next() % 3);

  std::vector<Step> script(next() % 16);
  bool only_bytes = true;
  for (Step& step : script) {
    const std::uint8_t b = next();
    switch (b) {
      case 252: step = {Step::End, 0, 0}; break;
      case 253: step = {Step::Fail, 0, 30}; break;   // a device error
      case 254: step = {Step::Fail, 0, 109}; break;  // a broken pipe: end of input
      case 255: step = {Step::Fail, 0, 6}; break;    // an invalid handle
      default: step = {Step::Bytes, static_cast<std::uint32_t>(b) + 1, 0}; break;
    }
    only_bytes = only_bytes && step.kind == Step::Bytes;
  }
  const std::string stream(reinterpret_cast<const char*>(data) + at, size - at);

  const std::vector<Outcome> pieces = Run(stream, script, ops);
  for (const Outcome& o : pieces) {
    FUZZ_CHECK(o.code == 0 || o.code == 106 || o.code == 6 || o.code == 161,
               "unexpected code %u\n%s", o.code, Describe(pieces).c_str());
  }
  if (only_bytes) {
    const std::vector<Outcome> whole = Run(stream, {}, ops);
    FUZZ_CHECK(pieces == whole, "refills of the script:\n%s\nfull refills:\n%s", Describe(pieces).c_str(),
               Describe(whole).c_str());
  }
  return 0;
}

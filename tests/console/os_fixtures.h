// Real pipes and files for the channel tests that run on the real platform.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "console/std_channels.h"
#include "console/text_io.h"
#include "platform/handles.h"
#include "tests/support/handles.h"

namespace fixtures {

using support::Fd;
using support::TempFile;

// A pipe of its own, both ends open.
struct Pipe : support::Pipe {
  Pipe() : support::Pipe(support::MakePipe()) {}
};

using support::PipeHolding;

// Everything the pipe holds right now, without waiting for more.
inline std::string Available(int reader) {
  fcntl(reader, F_SETFL, fcntl(reader, F_GETFL) | O_NONBLOCK);
  std::string text;
  char chunk[4096];
  ssize_t n;
  while ((n = read(reader, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(n));
  return text;
}

inline off_t FileSize(int fd) { return lseek(fd, 0, SEEK_END); }

// Each case starts with no recorded failure.
class ChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    console::InOutRes = 0;
    platform::SetLastError(0);
  }
  console::TextRec channel{};
};

// An input channel on a pipe that holds the given bytes and then ends.
class InputChannelTest : public ChannelTest {
 protected:
  console::TextRec& From(std::string_view bytes) {
    input = PipeHolding(bytes);
    console::OpenStdIO(channel, console::ModeInput, input.get());
    return channel;
  }
  Fd input;
};

}  // namespace fixtures

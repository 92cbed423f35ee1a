// Real pipes and files for the channel tests that run on the real platform.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "console/std_channels.h"
#include "console/text_io.h"
#include "platform/handles.h"

namespace fixtures {

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

struct Pipe {
  Pipe() {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    reader = std::make_unique<Fd>(fds[0]);
    writer = std::make_unique<Fd>(fds[1]);
  }
  std::unique_ptr<Fd> reader, writer;
};

// A pipe that holds `bytes` and whose writer has closed: the input ends after them.
inline std::unique_ptr<Fd> InputFrom(std::string_view bytes) {
  Pipe p;
  EXPECT_EQ(write(p.writer->get(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  return std::move(p.reader);
}

// Everything the pipe holds right now, without waiting for more.
inline std::string Available(int reader) {
  fcntl(reader, F_SETFL, fcntl(reader, F_GETFL) | O_NONBLOCK);
  std::string text;
  char chunk[4096];
  ssize_t n;
  while ((n = read(reader, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(n));
  return text;
}

// An unlinked temporary file, open for reading and writing.
inline std::unique_ptr<Fd> TempFile() {
  char name[] = "/tmp/cerchio-channels-XXXXXX";
  auto fd = std::make_unique<Fd>(mkstemp(name));
  EXPECT_GE(fd->get(), 0);
  unlink(name);
  return fd;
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
    input = InputFrom(bytes);
    console::OpenStdIO(channel, console::ModeInput, input->get());
    return channel;
  }
  std::unique_ptr<Fd> input;
};

}  // namespace fixtures

// Writing to pipes, files and devices through the real platform.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "console/file_funcs.h"
#include "console/std_channels.h"
#include "os_fixtures.h"
#include "platform/process.h"

namespace {

using console::InOutRes;
using fixtures::Available;

class Writing : public fixtures::ChannelTest {};

TEST_F(Writing, PipeReceivesWholeBuffersOnlyWhenTheyOverflow) {
  fixtures::Pipe p;
  console::OpenStdIO(channel, console::ModeOutput, p.write.get());
  const std::string line(126, 'a');  // with CR LF, two lines fill the buffer exactly
  console::WriteString(0, channel, line);
  console::WritelnEnd(channel);
  console::WriteString(0, channel, line);
  console::WritelnEnd(channel);
  console::WriteEnd(channel);
  // Two lines of 126 characters plus CR LF make 256 bytes. A buffer that is exactly full is not
  // sent yet, and WriteEnd sends nothing either, because a pipe has no flush function.
  EXPECT_EQ(Available(p.read.get()), "");

  // One more byte has no room, so the full buffer goes out first and "b" starts the next one.
  console::WriteString(0, channel, "b");
  EXPECT_EQ(Available(p.read.get()), line + "\r\n" + line + "\r\n");
  console::Flush(channel);
  EXPECT_EQ(Available(p.read.get()), "b");
  EXPECT_EQ(InOutRes, 0);
}

TEST_F(Writing, FileReceivesA256BytePieceAtEachOverflow) {
  auto file = fixtures::TempFile();
  console::OpenStdIO(channel, console::ModeOutput, file.get());
  EXPECT_EQ(channel.FlushFunc, nullptr);
  const std::string text(600, 'z');
  console::WriteString(0, channel, text);
  console::WritelnEnd(channel);
  // The 600 characters overflow the buffer twice, which puts 512 bytes in the file. The other 88
  // and the line break wait as 90 bytes until Flush brings the size to 602.
  EXPECT_EQ(fixtures::FileSize(file.get()), 512);
  console::Flush(channel);
  EXPECT_EQ(fixtures::FileSize(file.get()), 602);
}

TEST_F(Writing, NullDeviceCountsAsAConsole) {
  // The null device is a character device, as a terminal is, so the channel gets the flush
  // function and sends its text at each statement end.
  fixtures::Fd null_device(open("/dev/null", O_WRONLY));
  console::OpenStdIO(channel, console::ModeOutput, null_device.get());
  EXPECT_EQ(channel.FlushFunc, console::FileWriteFunc);
}

TEST_F(Writing, WidthPadsWithBlanksAndNeverCuts) {
  struct Case {
    std::int32_t width;
    const char* text;
    const char* expected;
  } const cases[] = {
      {10, "abc", "       abc"}, {4, "abc", " abc"}, {3, "abc", "abc"}, {2, "abc", "abc"},
      {0, "abc", "abc"},         {-5, "abc", "abc"}, {3, "", "   "},
  };
  // The width is a least length: "abc" in 10 gets seven blanks in front, and in 2 it is still
  // written whole. Zero and negative widths add nothing, and an empty text in 3 gives three
  // blanks.
  for (const auto& c : cases) {
    fixtures::Pipe p;
    console::OpenStdIO(channel, console::ModeOutput, p.write.get());
    console::WriteString(c.width, channel, c.text);
    console::Flush(channel);
    EXPECT_EQ(Available(p.read.get()), c.expected) << "width " << c.width;
  }
}

TEST_F(Writing, BlanksThatOverflowTheBufferGoOutInOrder) {
  fixtures::Pipe p;
  console::OpenStdIO(channel, console::ModeOutput, p.write.get());
  console::WriteString(0, channel, "<");
  // Padding ">" to 300 takes 299 blanks, more than the buffer holds. The first piece is "<" with
  // 255 blanks; the other 44 and ">" follow at the Flush.
  console::WriteString(300, channel, ">");
  console::Flush(channel);
  EXPECT_EQ(Available(p.read.get()), "<" + std::string(299, ' ') + ">");
}

TEST_F(Writing, UnsignedDigits) {
  struct Case {
    std::int32_t width;
    std::uint32_t value;
    const char* expected;
  } const cases[] = {
      {0, 0, "0"}, {0, 4294967295u, "4294967295"}, {0, 106, "106"}, {5, 7, "    7"}, {-1, 10, "10"},
  };
  // 4294967295 is the largest 32-bit value, so it would show a sign if the digits were made from a
  // signed number. Zero must still give one digit.
  for (const auto& c : cases) {
    fixtures::Pipe p;
    console::OpenStdIO(channel, console::ModeOutput, p.write.get());
    console::WriteUnsigned(c.width, channel, c.value);
    console::Flush(channel);
    EXPECT_EQ(Available(p.read.get()), c.expected);
  }
}

TEST_F(Writing, NothingHappensWhileAFailureIsRecorded) {
  fixtures::Pipe p;
  console::OpenStdIO(channel, console::ModeOutput, p.write.get());
  console::WriteString(0, channel, "kept");
  InOutRes = 5;
  console::WriteString(0, channel, "x");
  console::WriteUnsigned(0, channel, 1);
  console::WritelnEnd(channel);
  console::WriteEnd(channel);
  // Even an explicit Flush is refused while a result is pending, but the four bytes already
  // buffered are kept. Once IOResult has cleared the code, the same call sends them.
  console::Flush(channel);
  EXPECT_EQ(InOutRes, 5);
  EXPECT_EQ(channel.BufferPos, 4);
  EXPECT_EQ(Available(p.read.get()), "");
  EXPECT_EQ(console::IOResult(), 5);
  EXPECT_EQ(InOutRes, 0);
  console::Flush(channel);
  EXPECT_EQ(Available(p.read.get()), "kept");
}

// Refused by the platform: a pipe with no reader (no signal either), a full device, a closed
// descriptor. The platform's own error is replaced by 101 and the pending bytes are gone.
TEST_F(Writing, RefusedWriteRecords101) {
  // Must come before the first write: by default, writing to a pipe without a reader raises
  // SIGPIPE, which would end the test process before any error could be recorded.
  platform::PrepareProcess();
  fixtures::Pipe no_reader;
  no_reader.read.reset();
  fixtures::Fd full_device(open("/dev/full", O_WRONLY));
  fixtures::Fd closed(dup(0));
  // The number is copied before the reset gives the descriptor up. The pipe and the full device
  // are already open by then, so nothing in this test takes the freed number again.
  const int closed_fd = closed.get();
  closed.reset();

  for (int fd : {no_reader.write.get(), full_device.get(), closed_fd}) {
    InOutRes = 0;
    console::OpenStdIO(channel, console::ModeOutput, fd);
    console::WriteString(0, channel, "text");
    console::WriteEnd(channel);
    // A channel with a flush function has already failed in WriteEnd, and this call then does
    // nothing because 101 is recorded. A channel without one makes its first write here, so the
    // two calls together cover both kinds.
    console::Flush(channel);
    EXPECT_EQ(InOutRes, 101) << "descriptor " << fd;
    EXPECT_EQ(channel.BufferPos, 0);
    EXPECT_EQ(platform::GetLastError(), 0u);
  }
}

TEST_F(Writing, ChannelsNotOpenForWriting) {
  struct Case {
    std::int32_t mode;
    std::uint16_t code;
  } const cases[] = {
      {console::ModeInput, 105}, {console::ModeClosed, 103}, {console::ModeInOut, 103}, {console::ModeAppend, 103},
  };
  using Operation = void (*)(console::TextRec&);
  const Operation operations[] = {
      [](console::TextRec& t) { console::WriteString(0, t, "x"); },
      [](console::TextRec& t) { console::WriteUnsigned(0, t, 1); },
      console::WritelnEnd,
      console::Flush,
  };
  fixtures::Pipe p;
  for (const auto& c : cases) {
    for (const auto operation : operations) {
      InOutRes = 0;
      // Opening again for each operation gives a valid output channel with an empty buffer, so the
      // changed mode is the only reason left to refuse.
      console::OpenStdIO(channel, console::ModeOutput, p.write.get());
      channel.Mode = c.mode;
      operation(channel);
      EXPECT_EQ(InOutRes, c.code) << std::hex << c.mode;
      EXPECT_EQ(channel.BufferPos, 0);
    }
  }
  // One pipe serves all the cases, so this single check at the end covers every mode with every
  // operation.
  EXPECT_EQ(Available(p.read.get()), "");
}

}  // namespace

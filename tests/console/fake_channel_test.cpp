// Channel behaviour that only a scripted platform can show: console handles, writes cut short or
// refused, reads that fail with a chosen error, and line ends split between refills.
#include <gtest/gtest.h>

#include <string>

#include "console/file_funcs.h"
#include "console/std_channels.h"
#include "console/text_io.h"
#include "tests/fake_platform/fake_platform.h"
#include "tests/support/extended_literal.h"

namespace {

using console::InOutRes;
using console::TextRec;

constexpr platform::Handle kConsole = 7;
constexpr platform::Handle kPipe = 8;

class FakeChannel : public ::testing::Test {
 protected:
  void SetUp() override {
    // Replacing the whole state drops scripted reads and writes, recorded calls and counters
    // together. FailedWriteRecords101DropsTheBytesAndKeepsTheChannel relies on this when it calls
    // SetUp again for each failure.
    fake::state = fake::Platform{};
    // Only kConsole is given the character type; kPipe keeps the fake's default, which the channel
    // code takes as not being a console.
    fake::state.file_types[kConsole] = platform::FILE_TYPE_CHAR;
    InOutRes = 0;
  }

  TextRec& Open(std::int32_t mode, platform::Handle handle) {
    console::OpenStdIO(channel, mode, handle);
    return channel;
  }

  TextRec channel{};
};

using Writes = std::vector<std::string>;

TEST_F(FakeChannel, SetUpAsksEachOutputChannelOnceWhetherItIsAConsole) {
  fake::state.file_types[21] = platform::FILE_TYPE_CHAR;  // standard output on a console
  console::SysInitStdIO();

  // Four output channels share two handles, so each handle is asked about twice: the answer for
  // one channel is not reused for the other on the same handle. Input's handle, 20, is not asked
  // about at all.
  EXPECT_EQ(fake::state.file_type_queries, (std::vector<platform::Handle>{21, 22, 21, 22}));
  struct Expected {
    const TextRec& channel;
    platform::Handle handle;
    std::int32_t mode;
    bool flushes;
  };
  const Expected expected[] = {
      {console::Input, 20, console::ModeInput, false},    {console::Output, 21, console::ModeOutput, true},
      {console::ErrOutput, 22, console::ModeOutput, false}, {console::StdOut, 21, console::ModeOutput, true},
      {console::StdErr, 22, console::ModeOutput, false},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(e.channel.Handle, e.handle);
    EXPECT_EQ(e.channel.Mode, e.mode);
    // Only handle 21 was marked as a character device, so just Output and StdOut get a flush
    // function; the two channels on 22 stay buffered across statements.
    EXPECT_EQ(e.channel.FlushFunc != nullptr, e.flushes) << "handle " << e.handle;
    EXPECT_EQ(e.channel.BufferPtr, e.channel.Buffer);
    // The line break is stored with its length in front: the byte 2, then CR and LF. Exactly three
    // bytes are compared, so the check does not depend on a terminator.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.channel.LineBreak), 3), "\x02\r\n");
  }
  EXPECT_EQ(console::StdOutputHandle, 21);
  EXPECT_EQ(InOutRes, 0);
}

TEST_F(FakeChannel, SetUpRefusesModesOtherThanInputAndOutput) {
  // The handle itself is usable, so the mode alone causes the refusal. The record is left closed
  // with no handle, not half set up.
  Open(console::ModeAppend, kPipe);
  EXPECT_EQ(InOutRes, 102);
  EXPECT_EQ(channel.Mode, console::ModeClosed);
  EXPECT_EQ(channel.Handle, console::UnusedHandle);
}

TEST_F(FakeChannel, ConsoleGetsEveryStatementAtItsEndInOneWrite) {
  auto& t = Open(console::ModeOutput, kConsole);
  console::WriteString(0, t, "prompt: ");
  console::WriteEnd(t);
  console::WriteString(0, t, "a");
  console::WriteUnsigned(0, t, 42);
  console::WritelnEnd(t);
  console::WriteEnd(t);  // nothing pending: no call
  console::WritelnEnd(t);
  // Pieces of one statement are gathered in the buffer, so "a", 42 and the line break arrive as a
  // single "a42\r\n". The WriteEnd with an empty buffer adds no entry, which leaves three writes.
  EXPECT_EQ(fake::state.written, (Writes{"prompt: ", "a42\r\n", "\r\n"}));
  EXPECT_EQ(InOutRes, 0);
}

TEST_F(FakeChannel, ConsoleStatementLongerThanTheBufferGoesOutIn256BytePieces) {
  auto& t = Open(console::ModeOutput, kConsole);
  const std::string text(250, 'x');
  console::WriteString(0, t, text);
  console::WriteString(0, t, text);
  // The second string fits only 6 of its characters beside the first 250. The full 256 bytes go
  // out in the middle of the statement and 244 wait; the line break then makes the last write 246
  // bytes long.
  EXPECT_EQ(fake::state.written, (Writes{std::string(256, 'x')}));
  console::WritelnEnd(t);
  EXPECT_EQ(fake::state.written, (Writes{std::string(256, 'x'), std::string(244, 'x') + "\r\n"}));
}

// Without a flush function the statement ends have nothing to call, so the text and its line break
// stay in the buffer until Flush asks for them.
TEST_F(FakeChannel, PipeGetsNothingAtStatementEnds) {
  auto& t = Open(console::ModeOutput, kPipe);
  console::WriteString(0, t, "abc");
  console::WriteEnd(t);
  console::WritelnEnd(t);
  EXPECT_TRUE(fake::state.written.empty());
  console::Flush(t);
  EXPECT_EQ(fake::state.written, (Writes{"abc\r\n"}));
}

// A short write and a refused one both leave 101, lose the pending bytes, clear the platform's
// error, and leave the channel usable once the result has been taken.
TEST_F(FakeChannel, FailedWriteRecords101DropsTheBytesAndKeepsTheChannel) {
  // The first failure accepts 3 of the 5 bytes. The last accepts none and reports no error, so 101
  // has to follow from the count of bytes taken, not from the platform's error code.
  const fake::Write failures[] = {{3, platform::ERROR_NO_DATA}, {0, platform::ERROR_DISK_FULL}, {0, 0}};
  for (const auto& failure : failures) {
    SetUp();
    auto& t = Open(console::ModeOutput, kConsole);
    fake::state.writes = {failure};
    console::WriteString(0, t, "lost!");
    console::WriteEnd(t);
    EXPECT_EQ(InOutRes, 101) << "accepted " << failure.accepted << " error " << failure.error;
    EXPECT_EQ(t.BufferPos, 0);
    EXPECT_EQ(fake::state.last_error, 0u);

    EXPECT_EQ(console::IOResult(), 101);
    console::WriteString(0, t, "next");
    console::WriteEnd(t);
    // The fake records what was offered, not what it accepted, so "lost!" appears whole even where
    // the write was refused. "next" standing alone shows that the lost bytes are not sent again.
    EXPECT_EQ(fake::state.written, (Writes{"lost!", "next"}));
    EXPECT_EQ(InOutRes, 0);
  }
}

TEST_F(FakeChannel, WriteEndStillHandsOverAfterAFailure) {
  auto& t = Open(console::ModeOutput, kConsole);
  console::WriteString(0, t, "label ");
  // A recorded failure turns WriteString and WritelnEnd into no-ops, so "more" and the line break
  // never reach the buffer. WriteEnd does not look at the result: it sends the text gathered
  // before the failure and leaves 106 in place.
  InOutRes = 106;
  console::WriteString(0, t, "more");
  console::WritelnEnd(t);
  EXPECT_TRUE(fake::state.written.empty());
  console::WriteEnd(t);
  EXPECT_EQ(fake::state.written, (Writes{"label "}));
  EXPECT_EQ(InOutRes, 106);
}

TEST_F(FakeChannel, CrAndLfSplitBetweenRefillsEndOneLine) {
  auto& t = Open(console::ModeInput, kPipe);
  fake::state.reads = {{"ab\r"}, {"\nc"}};
  EXPECT_EQ(console::ReadChar(t), 'a');
  // This call takes "b" and the CR, then has to refill to learn whether an LF belongs to the same
  // line end. The next ReadChar is served from that second refill, so the count stays at two.
  console::ReadlnEnd(t);
  EXPECT_EQ(console::ReadChar(t), 'c');
  EXPECT_EQ(fake::state.read_calls, 2);
  EXPECT_EQ(InOutRes, 0);
}

TEST_F(FakeChannel, LoneCrAtTheEndOfARefillLeavesTheNextByte) {
  auto& t = Open(console::ModeInput, kPipe);
  fake::state.reads = {{"ab\r"}, {"cd"}};
  // The refill made to look for an LF finds "c" instead. The CR alone ends the line, and the byte
  // looked at must stay unread.
  console::ReadlnEnd(t);
  EXPECT_EQ(console::ReadChar(t), 'c');
}

TEST_F(FakeChannel, ReadCharAtEndOfInputGives26AndAsksAgainEachTime) {
  auto& t = Open(console::ModeInput, kPipe);
  fake::state.reads = {{"x"}};
  EXPECT_EQ(console::ReadChar(t), 'x');
  // The script is used up after "x", and the fake then answers with end of input. The channel does
  // not remember that answer: calls 2, 3 and 4 each go to the platform, and ReadlnEnd makes the
  // fifth.
  for (int call = 2; call <= 4; ++call) {
    EXPECT_EQ(console::ReadChar(t), 26);
    EXPECT_EQ(fake::state.read_calls, call);
  }
  console::ReadlnEnd(t);
  EXPECT_EQ(fake::state.read_calls, 5);
  EXPECT_EQ(InOutRes, 0);
}

TEST_F(FakeChannel, BrokenPipeOnReadIsEndOfInput) {
  auto& t = Open(console::ModeInput, kPipe);
  // ReadChar uses up the first entry and ReadlnEnd the second, so both operations meet the error
  // themselves and both must treat it as a plain end.
  fake::state.reads = {{"", platform::ERROR_BROKEN_PIPE}, {"", platform::ERROR_BROKEN_PIPE}};
  EXPECT_EQ(console::ReadChar(t), 26);
  console::ReadlnEnd(t);
  EXPECT_EQ(InOutRes, 0);
  EXPECT_EQ(fake::state.read_calls, 2);
}

// A read fault (30) maps to 161; the operation then goes on as at end of input.
TEST_F(FakeChannel, FailedReadRecordsTheMappedError) {
  auto& t = Open(console::ModeInput, kPipe);
  fake::state.reads = {{"", platform::ERROR_READ_FAULT}};
  EXPECT_EQ(console::ReadChar(t), 26);
  EXPECT_EQ(InOutRes, 161);
  EXPECT_EQ(fake::state.last_error, 0u);

  InOutRes = 0;
  fake::state.reads = {{"ab"}, {"", platform::ERROR_ACCESS_DENIED}};
  console::ReadlnEnd(t);  // the refill after "ab" fails
  EXPECT_EQ(InOutRes, 5);
  // The count covers the whole test: one failed read for ReadChar, then the refill with "ab" and
  // the failing one after it.
  EXPECT_EQ(fake::state.read_calls, 3);
}

TEST_F(FakeChannel, ReadRealTakesBlanksAndTokensAcrossRefills) {
  auto& t = Open(console::ModeInput, kPipe);
  // The first two refills are only blanks and line ends, which are skipped before a number. "12"
  // and "34" join into one token, which the CR ends without being consumed; ReadlnEnd then takes
  // that CR together with the LF of the next refill.
  fake::state.reads = {{" \r"}, {"\n\t "}, {"12"}, {"34"}, {"\r"}, {"\nZ"}};
  EXPECT_EQ(console::ReadReal(t), test_support::AsExtended(1234.0L));
  console::ReadlnEnd(t);
  EXPECT_EQ(console::ReadChar(t), 'Z');
  EXPECT_EQ(InOutRes, 0);
}

TEST_F(FakeChannel, ReadRealAfterAFailedRefillRecords106) {
  auto& t = Open(console::ModeInput, kPipe);
  fake::state.reads = {{"", platform::ERROR_READ_FAULT}};
  EXPECT_EQ(console::ReadReal(t), test_support::AsExtended(0.0L));
  // The same read failure leaves 161 after ReadChar. ReadReal goes on with no characters to
  // convert, and the code it leaves is 106, with the value zero.
  EXPECT_EQ(InOutRes, 106);
}

TEST_F(FakeChannel, CloseLeavesAConsoleOpen) {
  auto& console_channel = Open(console::ModeOutput, kConsole);
  console::FileCloseFunc(console_channel);
  EXPECT_EQ(console_channel.Handle, console::UnusedHandle);
  auto& pipe_channel = Open(console::ModeOutput, kPipe);
  console::FileCloseFunc(pipe_channel);
  EXPECT_EQ(pipe_channel.Handle, console::UnusedHandle);
  // Closing always takes the handle out of the record, but only the pipe's handle is handed to the
  // platform to close.
  EXPECT_EQ(fake::state.closed, (std::vector<platform::Handle>{kPipe}));
}

}  // namespace

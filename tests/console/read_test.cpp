// Reading characters and line ends from pipes through the real platform.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "os_fixtures.h"
#include "tests/support/extended_literal.h"

namespace {

using console::InOutRes;

using Reading = fixtures::InputChannelTest;

TEST_F(Reading, EveryLineEndStyleEndsALine) {
  // The last text ends its first line with CR LF and its second with LF, so the style is not fixed
  // by the first line end seen.
  for (const char* text : {"ab\ncd\n", "ab\r\ncd\r\n", "ab\rcd\r", "ab\r\ncd\n"}) {
    auto& t = From(text);
    EXPECT_EQ(console::ReadChar(t), 'a') << text;
    console::ReadlnEnd(t);
    EXPECT_EQ(console::ReadChar(t), 'c') << text;
    console::ReadlnEnd(t);
    EXPECT_EQ(console::ReadChar(t), 26) << text;
    EXPECT_EQ(InOutRes, 0);
  }
}

TEST_F(Reading, EmptyLineGivesItsLineEndCharacter) {
  auto& crlf = From("\r\nS");
  // ReadChar takes only the CR, so the LF is still there for ReadlnEnd to end this same line. A
  // lone LF is used up whole by ReadChar, which is why the second half of the test loses "S".
  EXPECT_EQ(console::ReadChar(crlf), '\r');
  console::ReadlnEnd(crlf);
  EXPECT_EQ(console::ReadChar(crlf), 'S');

  auto& lf = From("\nS");
  EXPECT_EQ(console::ReadChar(lf), '\n');
  console::ReadlnEnd(lf);  // the line end was the character read: this skips the next line
  EXPECT_EQ(console::ReadChar(lf), 26);
}

TEST_F(Reading, ReadCharReturnsEveryByteAsItIs) {
  // The explicit length keeps the zero byte in the text. Character 26 in the data comes back just
  // like the 26 given at end of input, so the return value alone cannot tell them apart.
  auto& t = From(std::string(" \t\x1a\0\xff", 5));
  for (char expected : {' ', '\t', '\x1a', '\0', '\xff'}) EXPECT_EQ(console::ReadChar(t), expected);
  EXPECT_EQ(console::ReadChar(t), 26);
}

TEST_F(Reading, Character26StopsTheRestOfTheLine) {
  auto& t = From("ab\x1a" "cd\r\nef");
  EXPECT_EQ(console::ReadChar(t), 'a');
  // Skips "b" and stops in front of character 26 without taking it. ReadChar then returns that
  // character, and only after this can the next ReadlnEnd skip "cd" and its line end.
  console::ReadlnEnd(t);
  EXPECT_EQ(console::ReadChar(t), 26);
  console::ReadlnEnd(t);
  EXPECT_EQ(console::ReadChar(t), 'e');

  auto& at_stop = From("\x1a" "x\n");
  // Repeating ReadlnEnd makes no progress while character 26 is next; a ReadChar is needed to step
  // over it.
  console::ReadlnEnd(at_stop);
  console::ReadlnEnd(at_stop);
  EXPECT_EQ(console::ReadChar(at_stop), 26);
  EXPECT_EQ(console::ReadChar(at_stop), 'x');
}

TEST_F(Reading, EndOfInputRecordsNothing) {
  auto& t = From("");
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(console::ReadChar(t), 26);
    console::ReadlnEnd(t);
  }
  EXPECT_EQ(InOutRes, 0);
}

TEST_F(Reading, NothingHappensWhileAFailureIsRecorded) {
  auto& t = From("q\n");
  InOutRes = 161;
  EXPECT_EQ(console::ReadChar(t), 0);
  console::ReadlnEnd(t);
  EXPECT_EQ(console::ReadReal(t), test_support::AsExtended(0.0L));
  EXPECT_EQ(InOutRes, 161);
  InOutRes = 0;
  // Getting the first byte now proves that the three refused calls consumed nothing.
  EXPECT_EQ(console::ReadChar(t), 'q');
}

TEST_F(Reading, ChannelsNotOpenForReading) {
  struct Case {
    std::int32_t mode;
    std::uint16_t code;
  } const cases[] = {
      {console::ModeOutput, 104}, {console::ModeAppend, 104}, {console::ModeClosed, 103}, {console::ModeInOut, 103},
  };
  using Operation = void (*)(console::TextRec&);
  const Operation operations[] = {
      [](console::TextRec& t) { EXPECT_EQ(console::ReadChar(t), 0); },
      [](console::TextRec& t) { EXPECT_EQ(console::ReadReal(t), test_support::AsExtended(0.0L)); },
      console::ReadlnEnd,
  };
  for (const auto& c : cases) {
    for (const auto operation : operations) {
      InOutRes = 0;
      auto& t = From("1\n");
      // The channel is opened properly for input and only its mode is changed, so data is
      // available and the refusal can come from the mode alone. Append counts as open for output
      // here and gives 104; when writing, the same mode gives 103.
      t.Mode = c.mode;
      operation(t);
      EXPECT_EQ(InOutRes, c.code) << std::hex << c.mode;
      EXPECT_EQ(t.BufferEnd, 0);  // nothing was read
    }
  }
}

TEST_F(Reading, ReadingADirectoryIsAccessDenied) {
  // Linux lets a directory be opened read-only and refuses only the read, so the failure shows up
  // at the first refill. ReadChar still returns 26, as at end of input, and the recorded 5 is what
  // tells the two apart.
  fixtures::Fd directory(open("/tmp", O_RDONLY | O_DIRECTORY));
  console::OpenStdIO(channel, console::ModeInput, directory.get());
  EXPECT_EQ(console::ReadChar(channel), 26);
  EXPECT_EQ(InOutRes, 5);
}

}  // namespace

/*
 * Feeds terminal byte sequences to a Screen and checks the rows, cursor and replies that result,
 * without Wine or a child process. Each case builds its own Screen, so no state carries over.
 */
#include "tests/windows/screen.h"

#include <gtest/gtest.h>

namespace {

using screen_test::Screen;

TEST(Screen, RendersWhatATerminalShows) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  };
  // Escape positions count from 1, row first: 2;3 puts x on the second row after two blanks.
  // Unused rows below the text are left out.
  const Case cases[] = {
      {"plain lines", "one\r\ntwo\r\n", {"one", "two"}},
      {"a bare line feed keeps the column", "ab\ncd", {"ab", "  cd"}},
      {"carriage return overwrites", "abcdef\rXY", {"XYcdef"}},
      {"hidden cursor and erase to the end of the line", "\x1b[?25labc\x1b[K\x1b[?25h", {"abc"}},
      {"a trailing blank written as erase and cursor forward", "ab:\x1b[K\x1b[1Cz", {"ab: z"}},
      {"absolute cursor moves", "\x1b[2;3Hx\x1b[1;1Hy", {"y", "  x"}},
      {"clearing the screen", "junk\r\nmore\x1b[2J\x1b[Hclean", {"clean"}},
      {"erase in the middle of a line", "abcdef\x1b[1;3H\x1b[K", {"ab"}},
  };
  for (const Case& c : cases) {
    Screen screen(24, 80);
    screen.Feed(c.bytes);
    EXPECT_EQ(screen.Lines(), c.lines) << c.what;
  }
}

TEST(Screen, KeepsTheRowsThatScrollOffTheTop) {
  Screen screen(3, 20);
  screen.Feed("1\r\n2\r\n3\r\n4\r\n5");
  // Five lines on three rows push out 1 and 2; Lines() keeps them, while Row() and the cursor
  // count from 0 at the visible top.
  EXPECT_EQ(screen.Lines(), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(screen.Row(0), "3");
  EXPECT_EQ(screen.cursor_row(), 2);
  EXPECT_EQ(screen.cursor_column(), 1);
}

TEST(Screen, AnswersACursorPositionQuery) {
  Screen screen(24, 80);
  screen.Feed("\x1b[5;7H\x1b[6n");
  EXPECT_EQ(screen.TakeReplies(), "\x1b[5;7R");
  // Taking the replies empties them, so one query is answered once.
  EXPECT_EQ(screen.TakeReplies(), "");
}

TEST(Screen, ShowsEightBitTextAsItsBytes) {
  Screen screen(24, 80);
  screen.Feed("L'area del cerchio risulta:  78.540\r\n");
  EXPECT_EQ(screen.Row(0), "L'area del cerchio risulta:  78.540");
}

}  // namespace

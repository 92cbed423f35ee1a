// Reading numbers from pipes through the real platform.
#include <string>

#include "os_fixtures.h"
#include "tests/support/extended_literal.h"

namespace {

using console::InOutRes;

using ReadingNumbers = fixtures::InputChannelTest;

// Each input is followed by ReadlnEnd and one ReadChar, to show where the number left the line.
TEST_F(ReadingNumbers, TokensBlanksAndLineEnds) {
  struct Case {
    std::string input;
    long double value;
    std::uint16_t code;
    char next;  // ReadChar after ReadlnEnd
  } const cases[] = {
      {"5\r\nZ", 5, 0, 'Z'},
      {"\r\n\n \t \r-2.5\r\nZ", -2.5L, 0, 'Z'},
      {"7 8\r\nZ", 7, 0, 'Z'},
      {"5x\r\nZ", 0, 106, 'Z'},
      {"1,5\r\nZ", 0, 106, 'Z'},
      {"", 0, 106, 26},
      {"  \r\n \n", 0, 0, 26},
      {"\x1a" "5\r\nZ", 0, 106, 26},
      {"  \x1a" "5\r\nZ", 0, 106, 26},
      {"5\x1aZ", 5, 0, 26},
      {std::string("\0\x01\x0b\x1f 5\r\nZ", 9), 5, 0, 'Z'},
      {"5\x7fx\r\nZ", 0, 106, 'Z'},
      {"5\x02x\r\nZ", 5, 0, 'Z'},
  };
  for (const auto& c : cases) {
    InOutRes = 0;
    auto& t = From(c.input);
    EXPECT_TRUE(console::ReadReal(t) == test_support::AsExtended(c.value)) << c.input;
    EXPECT_EQ(InOutRes, c.code) << c.input;
    InOutRes = 0;
    console::ReadlnEnd(t);
    EXPECT_EQ(console::ReadChar(t), c.next) << c.input;
  }
}

TEST_F(ReadingNumbers, LongTokenIsCutTo255Characters) {
  const std::string digits = "1" + std::string(254, '0') + "7" + std::string(44, '0');
  auto& t = From(digits + "\r\nZ");
  const extended::Extended value = console::ReadReal(t);
  std::int32_t code = -1;
  EXPECT_EQ(value, conversions::val_real(conversions::ShortString(digits.substr(0, 255)), code));
  EXPECT_EQ(code, 0);
  EXPECT_EQ(InOutRes, 0);
  EXPECT_EQ(console::ReadChar(t), '7');  // the 256th stays unread
  console::ReadlnEnd(t);
  EXPECT_EQ(console::ReadChar(t), 'Z');
}

}  // namespace

// Writing reals: the conversion's text goes into the channel whole.
#include <string>

#include "os_fixtures.h"
#include "tests/support/extended_literal.h"

namespace {

using console::InOutRes;

class WritingReals : public fixtures::ChannelTest {};

// With three decimals, 78.5398 rounds to "78.540" and fills the width exactly. 3.142 has five
// characters and gets one blank, while "-18.850" needs seven and is written whole, since the width
// is only a minimum.
TEST_F(WritingReals, ConvertedTextFillsTheWidth) {
  struct Case {
    long double value;
    std::int32_t width;
    const char* expected;
  } const cases[] = {
      {78.53981633974483L, 6, "78.540"},
      {3.141592653589793L, 6, " 3.142"},
      {-18.84955592153876L, 6, "-18.850"},
      {0.0L, 10, "     0.000"},
  };
  for (const auto& c : cases) {
    // A new pipe for each case means that the text read back belongs to this value alone.
    fixtures::Pipe p;
    console::OpenStdIO(channel, console::ModeOutput, p.write.get());
    console::WriteReal(conversions::treal_type::double_, 3, c.width, channel, test_support::AsExtended(c.value));
    console::Flush(channel);
    EXPECT_EQ(fixtures::Available(p.read.get()), c.expected);
  }
}

TEST_F(WritingReals, NothingHappensWhileAFailureIsRecorded) {
  fixtures::Pipe p;
  console::OpenStdIO(channel, console::ModeOutput, p.write.get());
  InOutRes = 101;
  console::WriteReal(conversions::treal_type::double_, 3, 6, channel, test_support::AsExtended(1.0L));
  // The text is not even buffered, so it cannot appear later, once the result has been taken.
  EXPECT_EQ(channel.BufferPos, 0);
}

}  // namespace

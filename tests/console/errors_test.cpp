// From the platform's error numbers to I/O results.
#include "console/inout_res.h"
#include "os_fixtures.h"

namespace {

TEST(Errno2InOutRes, MapsAndClearsTheLastError) {
  struct Case {
    std::uint32_t error;
    std::uint16_t result;
  } const cases[] = {
      {18, 18},  {19, 150}, {29, 160},  {30, 161}, {31, 162},   {32, 5},           {33, 33},
      {145, 5},  {183, 5},  {5, 5},     {6, 6},    {112, 112},  {232, 232},        {0x12345, 0x2345},
  };
  // Codes such as 5, 6 and 18 pass through unchanged, while others are translated: 19 gives 150,
  // and 32, 145 and 183 all give 5. The result has 16 bits, so 0x12345 keeps only its low half,
  // 0x2345.
  for (const auto& c : cases) {
    console::InOutRes = 0;
    platform::SetLastError(c.error);
    console::Errno2InOutRes();
    EXPECT_EQ(console::InOutRes, c.result) << c.error;
    EXPECT_EQ(platform::GetLastError(), 0u);
  }
}

TEST(IOResult, GivesTheCodeAndClearsIt) {
  console::InOutRes = 104;
  EXPECT_EQ(console::IOResult(), 104);
  EXPECT_EQ(console::IOResult(), 0);
}

}  // namespace

// The dialogue's statements stand on the lines its reports must name: the radius read on line 12,
// the area's output on 18, the answer's read on 28, the final wait on 34. Every other test takes
// these lines from the source; this one pins them.
#include <gtest/gtest.h>

#include "statement_lines.h"

namespace e2e {
namespace {

TEST(StatementLines, StandWhereTheReportsNameThem) {
  const StatementLines& lines = dialogue_lines();
  EXPECT_EQ(lines.read_radius, 12) << CERCHIO_DIALOGUE_SOURCE;
  EXPECT_EQ(lines.write_area, 18) << CERCHIO_DIALOGUE_SOURCE;
  EXPECT_EQ(lines.read_answer, 28) << CERCHIO_DIALOGUE_SOURCE;
  EXPECT_EQ(lines.final_wait, 34) << CERCHIO_DIALOGUE_SOURCE;
}

}  // namespace
}  // namespace e2e

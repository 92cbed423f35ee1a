// The formatter's rules on made-up table answers: which row names the line, the routine name and
// the file as shown, and how the pieces join.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/runtime/line_info.h"

namespace {

// The first three are the table's answer; the last is the text expected after the plain line,
// empty when nothing is added.
struct Pieces {
  const char* routine;
  const char* source;
  std::uint32_t line;
  const char* after_address;
};

class LineBuilder : public ::testing::TestWithParam<Pieces> {};

TEST_P(LineBuilder, JoinsThePiecesFound) {
  const Pieces& p = GetParam();
  // Any valid address serves; the function is not called through it.
  const void* addr = reinterpret_cast<const void*>(&app::ShowPosition);
  const std::string plain(app::SysBackTraceStr(addr).view());
  ASSERT_EQ(plain.size(), 11u);
  EXPECT_EQ(app::BuildBackTraceLine(addr, {p.routine, p.source, p.line}).view(), plain + p.after_address);
}

INSTANTIATE_TEST_SUITE_P(
    Combinations, LineBuilder,
    ::testing::Values(Pieces{"", "", 0, ""},
                      Pieces{"main", "cerchio.cpp", 12, "  main,  line 12 of cerchio.cpp"},
                      Pieces{"main", "f.cpp", 0, "  main,  of f.cpp"},
                      Pieces{"", "f.cpp", 12, " line 12 of f.cpp"},
                      Pieces{"", "f.cpp", 0, " of f.cpp"},
                      // A line number without a file says nothing and is left out.
                      Pieces{"main", "", 12, "  main"},
                      Pieces{"", "", 12, ""},
                      Pieces{"Halt", "/src/app/run_end.cpp", 4294967295u,
                             "  Halt,  line 4294967295 of /src/app/run_end.cpp"}));

// The plain line takes 11 characters, two spaces and the routine 238 more, 249 in all. Six are
// left, so the text ends in ",  lin".
TEST(LineBuilderCut, StopsAt255Characters) {
  const void* addr = reinterpret_cast<const void*>(&app::ShowPosition);
  const std::string plain(app::SysBackTraceStr(addr).view());
  const std::string routine(236, 'r');
  const std::string source(100, 's');
  // The cut falls inside " line 12": the source never appears.
  const std::string full = plain + "  " + routine + ",  line 12 of " + source;
  EXPECT_EQ(app::BuildBackTraceLine(addr, {routine, source, 12}).view(), full.substr(0, 255));

  // Here the cut falls in the routine itself: after 11 + 2 characters, 242 of its 300 letters
  // remain.
  const std::string long_routine(300, 'r');
  EXPECT_EQ(app::BuildBackTraceLine(addr, {long_routine, "f.cpp", 1}).view(), (plain + "  " + long_routine).substr(0, 255));
}

// A row of a made-up answer: where it starts relative to the looked-up address (kNoRow: none).
constexpr int kNoRow = 1000;
// A plan left as {} keeps kNoRow and so stands for a missing row.
struct RowPlan {
  int start = kNoRow;
  const char* source = "";
  std::uint32_t line = 0;
};

struct PositionCase {
  const char* what;
  const char* routine;
  RowPlan row;       // in force at the address
  RowPlan previous;  // in force just below where `row` starts
  const char* routine_shown;
  const char* source_shown;
  std::uint32_t line_shown;
};

// The suite below has no name generator, so its cases are numbered and this text is what
// identifies one in a failure.
void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.what; }

class PositionShown : public ::testing::TestWithParam<PositionCase> {};

// A return address is the byte after the call. When the call is the last code of its line, that
// byte already starts the next row, so the row at the address itself would name the wrong
// statement.
TEST_P(PositionShown, FollowsTheRowInForceOneByteBack) {
  const PositionCase& c = GetParam();
  static const char code[64] = {};
  // The middle of the array, so that the starts used below, from 9 bytes before it to the address
  // itself, stay inside the array.
  const char* addr = code + 32;
  platform::LineInfo info;
  info.routine.assign(c.routine);
  const auto fill = [addr](platform::SourceRow& row, const RowPlan& plan) {
    // Leaves the row as LineInfo constructs it, which is how a missing row looks to ShowPosition.
    if (plan.start == kNoRow) return;
    row.start = addr + plan.start;
    row.source.assign(plan.source);
    row.line = plan.line;
  };
  fill(info.row, c.row);
  fill(info.previous, c.previous);
  const app::ShownPosition shown = app::ShowPosition(addr, info);
  EXPECT_EQ(shown.routine, c.routine_shown);
  EXPECT_EQ(shown.source, c.source_shown);
  EXPECT_EQ(shown.line, c.line_shown);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PositionShown,
    ::testing::Values(
        PositionCase{"inside a row", "main", {-3, "/src/app/cerchio.cpp", 12}, {-9, "/src/app/cerchio.cpp", 11},
                     "main", "cerchio.cpp", 12},
        PositionCase{"at the start of a row: the row before", "main", {0, "/src/app/cerchio.cpp", 12},
                     {-9, "/src/app/cerchio.cpp", 11}, "main", "cerchio.cpp", 11},
        PositionCase{"the first byte of a routine: its file, no line", "main", {0, "/src/app/cerchio.cpp", 6},
                     {}, "main", "cerchio.cpp", 0},
        PositionCase{"the row before is header code: the routine's file, no line", "main",
                     {0, "/src/app/cerchio.cpp", 12}, {-9, "", 0}, "main", "cerchio.cpp", 0},
        PositionCase{"inside header code", "main", {-3, "", 0}, {-9, "/src/app/cerchio.cpp", 11}, "main", "", 0},
        PositionCase{"no routine: the line alone", "", {-3, "/src/app/cerchio.cpp", 12}, {}, "", "cerchio.cpp", 12},
        PositionCase{"no routine at the start of a row without one before", "", {0, "/src/app/cerchio.cpp", 12}, {},
                     "", "", 0},
        PositionCase{"no rows", "main", {}, {}, "main", "", 0},
        PositionCase{"nothing found", "", {}, {}, "", "", 0},
        PositionCase{"the name is cut before its first colon", "main:part:two", {-3, "cerchio.cpp", 12}, {},
                     "main", "cerchio.cpp", 12},
        PositionCase{"a file recorded without a directory", "main", {-3, "cerchio.cpp", 12}, {}, "main",
                     "cerchio.cpp", 12},
        PositionCase{"a path with backslashes", "main", {-3, "C:\\src\\app\\dialogue.cpp", 12}, {}, "main",
                     "dialogue.cpp", 12}));

}  // namespace

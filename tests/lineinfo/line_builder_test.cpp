/*
 * Hands the line builder made-up routine names, sources and line numbers, so joining and cutting
 * are tested without reading debug information. The expected text starts from what SysBackTraceStr
 * gives for the same address, so the cases hold wherever the program is loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/runtime/line_info.h"

namespace {

struct Pieces {
  const char* routine;
  const char* source;
  std::uint32_t line;
  // Separators included: two spaces before a routine, one before "line" or "of", and a comma only
  // where both a routine and a source are given.
  const char* after_address;
};

class LineBuilder : public ::testing::TestWithParam<Pieces> {};

TEST_P(LineBuilder, JoinsThePiecesFound) {
  const Pieces& p = GetParam();
  const void* addr = reinterpret_cast<const void*>(&app::BuildBackTraceLine);
  const std::string plain(app::SysBackTraceStr(addr).view());
  ASSERT_EQ(plain.size(), 11u);
  EXPECT_EQ(app::BuildBackTraceLine(addr, p.routine, p.source, p.line).view(), plain + p.after_address);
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

TEST(LineBuilderCut, StopsAt255Characters) {
  const void* addr = reinterpret_cast<const void*>(&app::BuildBackTraceLine);
  const std::string plain(app::SysBackTraceStr(addr).view());
  const std::string routine(236, 'r');
  // The cut falls inside " line 12": the source never appears.
  const std::string full = plain + "  " + routine + ",  line 12 of " + std::string(100, 's');
  // The address, two spaces and the routine take 11 + 2 + 236 = 249 characters, which leaves six:
  // the line ends in ",  lin".
  const auto line = app::BuildBackTraceLine(addr, routine, std::string(100, 's'), 12);
  EXPECT_EQ(line.view(), full.substr(0, 255));

  // Here the routine itself is cut: 13 characters stand before it, so 242 of its 300 letters
  // remain.
  const std::string long_routine(300, 'r');
  EXPECT_EQ(app::BuildBackTraceLine(addr, long_routine, "f.cpp", 1).view(), (plain + "  " + long_routine).substr(0, 255));
}

}  // namespace

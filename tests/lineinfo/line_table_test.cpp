/*
 * Looks up code addresses taken from the running program and compares the routine, source and line
 * found. Most are return addresses, which point just past a call and may already belong to the
 * next line, yet must name the line of the call. The last two tests separate a lookup that finds
 * nothing, which succeeds with empty fields, from a file without a table, which fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/line_table.h"
#include "tests/lineinfo/probe_routines.h"

namespace {

constexpr std::string_view kProbeUnit = "probe_routines.cpp";

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

platform::LineInfo Lookup(const void* address, std::string_view unit = kProbeUnit) {
  platform::LineInfo info;
  EXPECT_TRUE(platform::GetLineInfo(address, unit, info));
  return info;
}

TEST(LineTable, AnAddressAtTheStartOfALineCountsForTheLineBefore) {
  const probe::CallSites calls = probe::TwoCalls();
  // One byte further in, the same address is inside the second line: so it is where that line
  // starts, and the lookup must still name the first.
  const auto inside = Lookup(static_cast<const char*>(calls.first) + 1);
  ASSERT_EQ(inside.line, probe::kFirstCallLine + 1);

  const auto at_start = Lookup(calls.first);
  EXPECT_EQ(at_start.routine.view(), "TwoCalls");
  EXPECT_EQ(at_start.line, probe::kFirstCallLine);
  EXPECT_TRUE(EndsWith(at_start.source.view(), "/tests/lineinfo/probe_routines.cpp")) << at_start.source.view();

  EXPECT_EQ(Lookup(calls.second).line, probe::kFirstCallLine + 1);
}

TEST(LineTable, TheFirstInstructionOfARoutineHasNoLineOfThatRoutine) {
  // The entry address has no earlier line in its routine to count for, so the line is 0 while
  // routine and source are still found.
  const auto info = Lookup(reinterpret_cast<const void*>(&probe::TwoCalls));
  EXPECT_EQ(info.routine.view(), "TwoCalls");
  EXPECT_EQ(info.line, 0u);
  EXPECT_TRUE(EndsWith(info.source.view(), "/tests/lineinfo/probe_routines.cpp")) << info.source.view() << '|' << info.routine.view() << '|' << info.line;
}

TEST(LineTable, MainIsShownWithTheBareFileName) {
  const auto info = Lookup(probe::main());
  EXPECT_EQ(info.routine.view(), "main");
  EXPECT_EQ(info.line, probe::kMainCallLine);
  EXPECT_EQ(info.source.view(), "probe_routines.cpp");
}

// Must stay out of line: inlined, it would give the return address of the test body, which lies in
// the test framework's code.
[[gnu::noinline]] const void* HereInThisFile() { return __builtin_return_address(0); }

TEST(LineTable, CodeOutsideTheDescribedUnitGivesNothing) {
  struct Case {
    const char* what;
    const void* address;
    std::string_view unit;
  };
  const Case cases[] = {
      {"another unit of the same file", HereInThisFile(), kProbeUnit},
      {"the unit is not the one described", probe::TwoCalls().first, "cerchio.cpp"},
  };
  for (const Case& c : cases) {
    platform::LineInfo info;
    // Stale values show that the lookup clears all three fields itself, rather than leaving them
    // as the caller had them.
    info.routine.assign("stale");
    info.source.assign("stale");
    info.line = 99;
    EXPECT_TRUE(platform::GetLineInfo(c.address, c.unit, info)) << c.what;
    EXPECT_TRUE(info.routine.empty()) << c.what;
    EXPECT_TRUE(info.source.empty()) << c.what;
    EXPECT_EQ(info.line, 0u) << c.what;
  }
}

TEST(LineTable, AFileWithoutATableFails) {
  const probe::CallSites calls = probe::TwoCalls();
  // The first is a program stripped of its debug information, the second a path that cannot be
  // opened.
  for (const char* path : {LINEINFO_STRIPPED_PROBE, "/nonexistent/cerchio"}) {
    platform::LineInfo info;
    EXPECT_FALSE(platform::ReadLineInfo(path, 0, calls.first, kProbeUnit, info)) << path;
    EXPECT_TRUE(info.routine.empty() && info.source.empty() && info.line == 0) << path;
  }
}

}  // namespace

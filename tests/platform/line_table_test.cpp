// The platform's lookup against real compiler output: what the table records at an address,
// for any code it describes.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/line_table.h"
#include "platform/line_table_file.h"
#include "tests/platform/probe_routines.h"
#include "tests/support/child_process.h"
#include "tests/support/not_run.h"

namespace {

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

platform::LineInfo Lookup(const void* address) {
  platform::LineInfo info;
  EXPECT_TRUE(platform::GetLineInfo(address, info));
  return info;
}

constexpr std::string_view kProbeFile = "/tests/platform/probe_routines.cpp";

TEST(LineTable, GivesTheRowInForceAndTheOneBeforeIt) {
  if (not_run::kCoverageCounters) {
    CERCHIO_NOT_RUN("with gcov's counters the counter update after the first call can be code of the call's line "
                    "(seen unoptimised on x86-64 and optimised on aarch64), so the return address need not be where "
                    "the second line begins",
                    not_run::Cause::kBeyondThisMachine);
  }
  const probe::CallSites calls = probe::TwoCalls();
  // The first call's return address is where the second line's code begins.
  const auto at_start = Lookup(calls.first);
  EXPECT_EQ(at_start.routine.view(), "TwoCalls");
  EXPECT_EQ(at_start.row.start, calls.first);
  EXPECT_EQ(at_start.row.line, probe::kFirstCallLine + 1);
  EXPECT_TRUE(EndsWith(at_start.row.source.view(), kProbeFile)) << at_start.row.source.view();
  EXPECT_EQ(at_start.previous.line, probe::kFirstCallLine);
  EXPECT_LT(at_start.previous.start, at_start.row.start);
  EXPECT_TRUE(EndsWith(at_start.previous.source.view(), kProbeFile)) << at_start.previous.source.view();

  // One byte further in, the row is the same.
  const auto inside = Lookup(static_cast<const char*>(calls.first) + 1);
  EXPECT_EQ(inside.row.start, calls.first);
  EXPECT_EQ(inside.row.line, probe::kFirstCallLine + 1);
}

TEST(LineTable, TheFirstInstructionOfARoutineHasNoRowOfThatRoutineBeforeIt) {
  const void* entry = reinterpret_cast<const void*>(&probe::TwoCalls);
  const auto info = Lookup(entry);
  EXPECT_EQ(info.routine.view(), "TwoCalls");
  EXPECT_EQ(info.row.start, entry);
  EXPECT_TRUE(EndsWith(info.row.source.view(), kProbeFile)) << info.row.source.view();
  EXPECT_EQ(info.previous.start, nullptr);
  EXPECT_TRUE(info.previous.source.empty());
}

// The table's own record: a routine called main keeps its file's directory like any other.
TEST(LineTable, GivesThePathAsRecorded) {
  const auto info = Lookup(static_cast<const char*>(probe::main()) - 1);
  EXPECT_EQ(info.routine.view(), "main");
  EXPECT_EQ(info.row.line, probe::kMainCallLine);
  EXPECT_TRUE(EndsWith(info.row.source.view(), kProbeFile)) << info.row.source.view();
}

[[gnu::noinline]] const void* ReturnAddress() { return __builtin_return_address(0); }

// Which code a report describes is the caller's choice: the table describes every unit it holds,
// this test's own among them.
TEST(LineTable, DescribesAnyUnitOfTheFile) {
  const auto info = Lookup(ReturnAddress());
  EXPECT_EQ(info.routine.view(), "TestBody");
  EXPECT_TRUE(EndsWith(info.row.source.view(), "/tests/platform/line_table_test.cpp")) << info.row.source.view();
}

TEST(LineTable, AFileWithoutATableFails) {
  const probe::CallSites calls = probe::TwoCalls();
  ASSERT_FALSE(child_process::Argument("stripped-copy").empty()) << "give --stripped-copy=PATH";
  for (const std::string& path : {child_process::Argument("stripped-copy"), std::string("/nonexistent/cerchio")}) {
    platform::LineInfo info;
    info.routine.assign("stale");
    info.row.line = 99;
    EXPECT_FALSE(platform::ReadLineInfo(path.c_str(), 0, calls.first, info)) << path;
    EXPECT_TRUE(info.routine.empty() && info.row.source.empty() && info.row.line == 0 && info.row.start == nullptr)
        << path;
  }
}

}  // namespace

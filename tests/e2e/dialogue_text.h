// The bytes a run of the calculator is expected to show, built from the dialogue's texts
// (tests/support/dialogue_text.h) so that each table row states only what varies.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "run_cerchio.h"
#include "statement_lines.h"
#include "tests/support/dialogue_text.h"

namespace e2e {

using support::kAreaLabel;
using support::kClosing;
using support::kCrLf;
using support::kFinalPrompt;
using support::kPerimeterLabel;
using support::kPrompt;
using support::kQuestion;
using support::pass;

// The statements the reports name.
inline const int kLineReadRadius = dialogue_lines().read_radius;
inline const int kLineWriteArea = dialogue_lines().write_area;
inline const int kLineReadAnswer = dialogue_lines().read_answer;
inline const int kLineFinalWait = dialogue_lines().final_wait;

// A line of the report that shows an address alone: the location outside the dialogue, and each
// line of the frame walk.
inline const std::string kAddressLine = "  $XXXXXXXX";

// The report of a run-time error: its first line, the location line, `frame_lines` lines of the
// frame walk, and the empty line that ends it.
inline std::string report(int code, const std::string& location_line, int frame_lines) {
  std::string text = "Runtime error " + std::to_string(code) + " at $XXXXXXXX" + kCrLf + location_line + kCrLf;
  for (int i = 0; i < frame_lines; ++i) text += kAddressLine + kCrLf;
  return text + kCrLf;
}

// The location line names `main` and the statement from the program's own
// line table. A binary stripped of its debug information falls back to the
// address alone; clear this to accept that plain form as well.
inline constexpr bool kLocationNamesSource = true;

inline std::vector<std::string> location_lines(int statement_line) {
  std::string named = "  $XXXXXXXX  main,  line " + std::to_string(statement_line) + " of cerchio.cpp";
  if (kLocationNamesSource) return {named};
  return {"  $XXXXXXXX", named};
}

// Every accepted form of the output: the dialogue's text `before`, then the
// report of an error raised by the check after a channel call, whose frame
// walk from `main` writes the one line of the return into the start-up code.
inline std::vector<std::string> ends_in_report(const std::string& before, int code, int statement_line) {
  std::vector<std::string> forms;
  for (const std::string& loc : location_lines(statement_line)) forms.push_back(before + report(code, loc, 1));
  return forms;
}

inline std::vector<std::string> exactly(std::string bytes) { return {std::move(bytes)}; }

inline ::testing::AssertionResult SameBytes(const std::string& got, const std::vector<std::string>& accepted) {
  for (const std::string& form : accepted) {
    if (got == form) return ::testing::AssertionSuccess();
  }
  auto failure = ::testing::AssertionFailure();
  failure << "got:\n" << escaped(got) << "\n";
  for (const std::string& form : accepted) failure << "expected" << (accepted.size() > 1 ? " one of" : "") << ":\n" << escaped(form) << "\n";
  return failure;
}

// The whole outcome of a run: exact output, nothing on standard error, and
// a normal exit with the given status.
inline void ExpectRun(const RunResult& r, const std::vector<std::string>& out, int status) {
  EXPECT_TRUE(SameBytes(r.out, out));
  EXPECT_EQ(r.err, "") << "standard error: " << escaped(r.err);
  EXPECT_TRUE(r.exited && r.status == status && !r.timed_out)
      << "expected exit status " << status << ", " << describe(r);
}

}  // namespace e2e

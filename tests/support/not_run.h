// A check that cannot run here ends as "not run: <why>" with the status that ctest counts as
// skipped (SKIP_RETURN_CODE 77), never as passed. A continuous-integration run sets
// CERCHIO_REQUIRE_PLATFORMS=1 to prove every platform: there a check that is missing something
// installable (a cross tool, Wine, an executable not built) fails with the same reason. What the
// machine itself cannot do, such as a kernel that runs no 32-bit code, stays a skip.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace not_run {

inline constexpr int kSkipStatus = 77;

enum class Cause { kMissing, kBeyondThisMachine };

inline bool EveryPlatformRequired() {
  const char* value = std::getenv("CERCHIO_REQUIRE_PLATFORMS");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

inline bool Fails(Cause cause) { return cause == Cause::kMissing && EveryPlatformRequired(); }

inline constexpr const char* kRequiredNote = " (CERCHIO_REQUIRE_PLATFORMS=1: every platform must run)";

// For a whole test program: prints the reason and gives the status for main to return.
inline int Exit(const std::string& why, Cause cause) {
  std::printf("not run: %s%s\n", why.c_str(), Fails(cause) ? kRequiredNote : "");
  std::fflush(stdout);
  return Fails(cause) ? 1 : kSkipStatus;
}

// What the optimiser decides and a few checks rely on: in the unoptimised build (the debug and
// coverage-debug presets; the tests are built as the program is) those checks do not run, and
// say why.
inline constexpr bool kUnoptimised =
#ifdef __OPTIMIZE__
    false;
#else
    true;
#endif

// A build with gcov's counters (make coverage) puts their updates among the program's own
// instructions.
inline constexpr bool kCoverageCounters =
#ifdef CERCHIO_COVERAGE
    true;
#else
    false;
#endif

}  // namespace not_run

// For one GoogleTest case: skipped with its reason, or failed where every platform is required.
#define CERCHIO_NOT_RUN(why, cause)                                               \
  do {                                                                            \
    if (not_run::Fails(cause)) {                                                  \
      FAIL() << "not run: " << (why) << not_run::kRequiredNote;                   \
    } else {                                                                      \
      GTEST_SKIP() << "not run: " << (why);                                       \
    }                                                                             \
  } while (false)

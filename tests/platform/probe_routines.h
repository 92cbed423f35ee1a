// Routines whose calls stand on known lines of probe_routines.cpp, so the line table lookups
// can be checked against real compiler output.
#pragma once

namespace probe {

// The return addresses of two calls on consecutive lines: the first one is exactly where the
// second line's code begins.
struct CallSites {
  const void* first;   // after the call on kFirstCallLine
  const void* second;  // after the call on kFirstCallLine + 1
};

inline constexpr unsigned kFirstCallLine = 20;
inline constexpr unsigned kMainCallLine = 27;

// Each stays a routine of its own, with its own lines in the table, also where the link inlines
// across files (the lto preset).
[[gnu::noinline]] CallSites TwoCalls();

// A routine that the table names "main"; the return address of its call on kMainCallLine.
[[gnu::noinline]] const void* main();

}  // namespace probe

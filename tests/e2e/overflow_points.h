// The radii whose run ends with run-time error 205, and what a run shows for each: one table for
// the Linux program and the Windows one under Wine.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "dialogue_text.h"

namespace e2e {

// The report's lines after its first, for the location forms given: the location, the one frame
// line of the return into the start-up code, the empty line.
inline std::vector<std::string> Reports(const std::vector<std::string>& locations) {
  std::vector<std::string> forms;
  for (const std::string& loc : locations) {
    forms.push_back(report(205, loc, 1));
  }
  return forms;
}

inline std::vector<std::string> Around(const std::string& before, const std::vector<std::string>& reports,
                                const std::string& after) {
  std::vector<std::string> forms;
  for (const std::string& r : reports) forms.push_back(before + r + after);
  return forms;
}

enum class Point {
  Area,        // the store into AREA failed
  Radius,      // the store into RAGGIO failed
  Conversion,  // the typed text overflowed while being converted
};

struct Overflow {
  const char* name;
  const char* radius;
  Point point;
};

inline void PrintTo(const Overflow& c, std::ostream* os) { *os << c.name; }

inline const std::vector<Overflow> kOverflows = {
    {"area_of_1e200", "1e200", Point::Area},
    {"area_of_minus_1e200", "-1e200", Point::Area},
    {"area_of_smallest_radius_too_large", "7.564545572282618e153", Point::Area},
    {"radius_1e400", "1e400", Point::Radius},
    {"radius_1_8e308", "1.8e308", Point::Radius},
    {"conversion_1e5000", "1e5000", Point::Conversion},
    {"conversion_zero_times_huge_power", "0e9863", Point::Conversion},
    {"conversion_tiny_power", "1e-9863", Point::Conversion},
    {"conversion_exponent_beyond_32_bits", "1e4294967296", Point::Conversion},
};

// What a pipe (or a file) shows: the dialogue's text first, since the report waits in its own buffer until
// the end of the run. On a terminal the prompt is shown at once and an area label cut short only
// after the report.
struct Expected {
  std::vector<std::string> pipe;
  std::vector<std::string> terminal;
};

inline Expected ExpectedFor(Point point) {
  switch (point) {
    case Point::Area: {
      const auto reports = Reports(location_lines(kLineWriteArea));
      return {Around(kPrompt + kAreaLabel, reports, ""), Around(kPrompt, reports, kAreaLabel)};
    }
    case Point::Radius: {
      const auto reports = Reports(location_lines(kLineReadRadius));
      return {Around(kPrompt, reports, ""), Around(kPrompt, reports, "")};
    }
    case Point::Conversion: {
      // An address inside the runtime: no routine, line or file.
      const auto reports = Reports({"  $XXXXXXXX"});
      return {Around(kPrompt, reports, ""), Around(kPrompt, reports, "")};
    }
  }
  return {};
}

}  // namespace e2e

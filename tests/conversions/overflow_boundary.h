// Texts at the edges of val_real's range, each row with what it pins. One table for both ways the
// conversion runs: in the test process's own floating-point mode, where overflow is masked and
// shows as a flag, and in the program's mode, where it traps inside the conversion.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace conversions {

enum class Range {
  kFinite,    // in range
  kZero,      // in range, exactly zero (an underflow, a zero mantissa, or a refused text)
  kOverflow,  // overflows; with overflow masked the result is no infinity (divided by, or
              // multiplied into zero, or dropped for characters left over)
  kOverflowToInfinity,  // overflows; with overflow masked the result is an infinity
};

struct OverflowBoundary {
  std::string text;
  Range range;
  std::int32_t code;  // the position val_real gives when it returns (overflow masked)

  bool overflows() const { return range == Range::kOverflow || range == Range::kOverflowToInfinity; }
};

inline std::ostream& operator<<(std::ostream& os, const OverflowBoundary& b) { return os << '"' << b.text << '"'; }

inline const std::vector<OverflowBoundary>& OverflowBoundaries() {
  static const std::vector<OverflowBoundary> rows = {
      // The top of the extended range, about 1.19e4932.
      {"1e4931", Range::kFinite, 0},
      {"1e4932", Range::kFinite, 0},
      {"0.00001e4937", Range::kFinite, 0},  // the scale is 4932 after the fraction digits
      {"2e4932", Range::kOverflowToInfinity, 0},
      {"1e4933", Range::kOverflowToInfinity, 0},
      {"1e5000", Range::kOverflowToInfinity, 0},
      {"-1e5000", Range::kOverflowToInfinity, 0},
      // The power alone passes the range from a scale of 9863 on, whatever the mantissa.
      {"0e9862", Range::kZero, 0},
      {"0e9863", Range::kOverflow, 0},
      {"0.00000e9868", Range::kOverflow, 0},
      {"1e-9862", Range::kZero, 0},
      {"1e-9863", Range::kOverflow, 0},
      // Below the range: silent underflow.
      {"1e-4950", Range::kFinite, 0},
      {"1e-4951", Range::kFinite, 0},
      {"1e-5000", Range::kZero, 0},
      // Exponents of any length saturate instead of wrapping around, for either sign.
      {"1e2147483647", Range::kOverflowToInfinity, 0},
      {"1e2147483648", Range::kOverflowToInfinity, 0},
      {"1e4294967296", Range::kOverflowToInfinity, 0},
      {"1e" + std::string(240, '9'), Range::kOverflowToInfinity, 0},
      {"1e-99999999999", Range::kOverflow, 0},
      {"1e-" + std::string(240, '9'), Range::kOverflow, 0},
      // The scaling comes before the test for characters left over: such a text still overflows.
      {"1e5000x", Range::kOverflow, 7},
      {"1e4294967296x", Range::kOverflow, 13},
      {"1e4931x", Range::kZero, 7},
      // Ordinary texts, for contrast.
      {"-0", Range::kZero, 0},
      {"1.5e-3", Range::kFinite, 0},
      {"x", Range::kZero, 1},
      {"1e", Range::kZero, 3},
  };
  return rows;
}

}  // namespace conversions

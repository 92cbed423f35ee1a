// What the model sweeps share: a deterministic source of numbers (the standard fixes
// mt19937_64's sequence, so every machine sweeps the same values) and the account of what was
// checked and what the margin left out.
#pragma once

#include <cstdint>
#include <ostream>
#include <random>

#include "tests/conversions/decimal_model.h"

namespace digits_model {

class Source {
 public:
  explicit Source(std::uint64_t seed) : engine_(seed) {}
  std::uint64_t next() { return engine_(); }
  std::uint64_t below(std::uint64_t n) { return engine_() % n; }
  std::int64_t between(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(below(static_cast<std::uint64_t>(high - low + 1)));
  }

 private:
  std::mt19937_64 engine_;
};

struct Tally {
  long checked = 0;
  long near_power_of_ten = 0;
  long near_rounding_boundary = 0;
  long not_modelled = 0;

  void count(Verdict v) {
    switch (v) {
      case Verdict::text: ++checked; break;
      case Verdict::near_power_of_ten: ++near_power_of_ten; break;
      case Verdict::near_rounding_boundary: ++near_rounding_boundary; break;
      case Verdict::not_modelled: ++not_modelled; break;
    }
  }
  long total() const { return checked + near_power_of_ten + near_rounding_boundary + not_modelled; }
};

inline std::ostream& operator<<(std::ostream& os, const Tally& t) {
  return os << t.total() << " calls: " << t.checked << " checked, skipped " << t.near_rounding_boundary
            << " near a rounding boundary, " << t.near_power_of_ten << " near a power of ten, "
            << t.not_modelled << " not modelled";
}

}  // namespace digits_model

// Random operands that reach the corners of the extended format far more often than uniform bits
// would: exponents at both ends of the range and at the double's, significands with long runs of
// ones or zeros, second operands placed where sums tie, products and quotients land on the
// overflow and underflow edges, and every special pattern.
#pragma once

#include <cstdint>

#include "tests/extended/operation_check.h"

namespace soft_check {

class OperandSource {
 public:
  explicit OperandSource(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {  // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::uint64_t below(std::uint64_t n) { return next() % n; }

  Op op() { return static_cast<Op>(below(static_cast<std::uint64_t>(Op::count))); }

  Operands operands(Op op);

 private:
  std::uint64_t significand();
  std::uint16_t exponent();
  std::uint64_t state_;
};

}  // namespace soft_check

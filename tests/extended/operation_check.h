// One operation of the software extended type run twice, on the x87 (with every exception masked)
// and in software, so that a test, a fuzz target and a long sweep can compare the results bit for
// bit, flags included. x86-64 only: the x87 is the reference.
#pragma once

#include <cstdint>
#include <string>

namespace soft_check {

enum class Op : std::uint8_t {
  add,
  subtract,
  multiply,
  divide,
  truncate,           // frndint with the rounding field set to truncation
  fraction,           // that, then x minus it
  compare_quiet,      // fucom
  compare_signaling,  // fcom
  from_double,        // fld m64 of the low 64 bits of a's significand
  to_double,          // fst m64
  from_int32,         // fild m32 of the low 32 bits of a's significand
  from_int64,         // fild m64
  to_int32,           // fist m32
  count,
};

const char* name(Op op);

// Extended operands by their bit patterns; loads take their bits from a's significand.
struct Operands {
  std::uint16_t a_sign_exponent;
  std::uint64_t a_significand;
  std::uint16_t b_sign_exponent;
  std::uint64_t b_significand;
};

// An extended result in both fields; a double, an integer or an ordering in `bits` alone.
struct Outcome {
  std::uint16_t sign_exponent = 0;
  std::uint64_t bits = 0;
  std::uint8_t flags = 0;  // invalid, denormal, zero divide, overflow, underflow, inexact

  bool operator==(const Outcome&) const = default;
};

// Loads the control word that masks every exception (precision 64 bits, rounding to nearest).
void mask_x87_exceptions();

Outcome on_x87(Op op, const Operands& operands);
Outcome in_software(Op op, const Operands& operands);

// A readable line for a difference: the operation, the operands and both outcomes.
std::string describe(Op op, const Operands& operands, const Outcome& x87, const Outcome& soft);

}  // namespace soft_check

// The 80-bit extended format computed in software, for processors without an x87. Every operation
// rounds once, to nearest with ties to even at the full 64 bits, and gives the value and the
// exception flags the x87 gives with every exception masked; nothing passes through another
// floating-point format, which would round twice.
#pragma once

#include <cstdint>

#include "extended/fpu_fields.h"
#include "extended/soft_extended_value.h"

namespace extended {

// Every case, out of line; the operations below take the common one (normal operands, a normal
// result) inline and hand the rest here.
namespace soft_detail {
SoftExtended add_general(SoftExtended a, SoftExtended b, bool negate_b, std::uint8_t& flags);
SoftExtended multiply_general(SoftExtended a, SoftExtended b, std::uint8_t& flags);
SoftExtended divide_general(SoftExtended a, SoftExtended b, std::uint8_t& flags);
SoftExtended truncate_general(SoftExtended x, std::uint8_t& flags);
SoftOrdering compare_general(SoftExtended a, SoftExtended b, bool quiet, std::uint8_t& flags);
std::int32_t to_int32_general(SoftExtended x, std::uint8_t& flags);
}  // namespace soft_detail

// Each operation ORs the flags it raises into `flags`.
inline SoftExtended soft_add(SoftExtended a, SoftExtended b, std::uint8_t& flags);
inline SoftExtended soft_subtract(SoftExtended a, SoftExtended b, std::uint8_t& flags);
constexpr SoftExtended soft_multiply(SoftExtended a, SoftExtended b, std::uint8_t& flags);
inline SoftExtended soft_divide(SoftExtended a, SoftExtended b, std::uint8_t& flags);

// Toward zero (frndint with the rounding field set to truncation), and x minus that, exactly.
inline SoftExtended soft_truncate(SoftExtended x, std::uint8_t& flags);
inline SoftExtended soft_fraction(SoftExtended x, std::uint8_t& flags);

// fucom: only a signalling NaN is an invalid operation. fcom: any NaN is.
inline SoftOrdering soft_compare_quiet(SoftExtended a, SoftExtended b, std::uint8_t& flags);
inline SoftOrdering soft_compare_signaling(SoftExtended a, SoftExtended b, std::uint8_t& flags);

// Loads are exact (fld m64, fild); a signalling NaN is quieted, and a denormal double is flagged.
SoftExtended soft_from_double(double d, std::uint8_t& flags);
constexpr SoftExtended soft_from_int64(std::int64_t i);
constexpr SoftExtended soft_from_int32(std::int32_t i) { return soft_from_int64(i); }

// fst m64: rounds to nearest; beyond the double range gives an infinity with the overflow flag.
double soft_to_double(SoftExtended x, std::uint8_t& flags);
// fist m32: rounds to nearest; a NaN, an infinity or a value beyond 32 bits gives INT32_MIN with
// the invalid flag.
inline std::int32_t soft_to_int32(SoftExtended x, std::uint8_t& flags);

}  // namespace extended

#include "extended/soft_extended_fast_paths.h"

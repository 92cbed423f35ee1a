// str_real made by its steps alone, every division and multiplication of the chains run: the
// reference that the decade jump is checked against. Its own object file, so that a program that
// does not call it does not carry it.
#pragma once

#include <cstdint>

#include "conversions/real_text.h"

namespace conversions {

template <class Real>
ShortString str_real_by_steps_in(std::int32_t len, std::int32_t f, Real value, treal_type type);

// The steps with the decade jump and the tiny jump alone, without the digits from whole numbers:
// str_real as it was before them, which they are checked against.
template <class Real>
ShortString str_real_by_jumps_in(std::int32_t len, std::int32_t f, Real value, treal_type type);

}  // namespace conversions

// val_real made by its steps alone, the sum built in the extended type from the first digit on:
// the reference that the sum in whole numbers is checked against.
#pragma once

#include <cstdint>

#include "conversions/real_text.h"

namespace conversions {

template <class Real>
Real val_real_by_steps_in(const ShortString& text, std::int32_t& code);

}  // namespace conversions

// str_real: the digits from whole numbers where they are certain, else the steps of
// str_real_steps.h with their jumps.
#include "conversions/real_text.h"
#include "conversions/str_real_steps.h"

namespace conversions {

template <class Real>
ShortString str_real_in(std::int32_t len, std::int32_t f, Real value, treal_type type) {
  return str_real_steps::StrReal<Real, str_real_steps::Way::whole_numbers>(len, f, value, type);
}

#if defined(CERCHIO_CONVERSIONS_FOR_SOFT_EXTENDED)
template ShortString str_real_in<extended::SoftExtended>(std::int32_t, std::int32_t, extended::SoftExtended, treal_type);
#else
template ShortString str_real_in<extended::Extended>(std::int32_t, std::int32_t, extended::Extended, treal_type);
#endif

}  // namespace conversions

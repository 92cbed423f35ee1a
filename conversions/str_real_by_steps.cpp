/*
 * Both functions here run the one StrReal body of str_real_steps.h and differ only in the Way
 * fixed at compile time, which decides the shortcuts it may take.
 */
#include "conversions/str_real_by_steps.h"

#include "conversions/str_real_steps.h"

namespace conversions {

template <class Real>
ShortString str_real_by_steps_in(std::int32_t len, std::int32_t f, Real value, treal_type type) {
  // kJump is false here, so GetIntPart divides through the whole chain; in the fixed layout
  // DecidingSteps still ends the scaling once the text is settled.
  return str_real_steps::StrReal<Real, str_real_steps::Way::steps>(len, f, value, type);
}

template <class Real>
ShortString str_real_by_jumps_in(std::int32_t len, std::int32_t f, Real value, treal_type type) {
  // Skips whole_number_digits, yet kJump still lets write_fraction_digits multiply on the
  // significand.
  return str_real_steps::StrReal<Real, str_real_steps::Way::jumps>(len, f, value, type);
}

#if defined(CERCHIO_CONVERSIONS_FOR_SOFT_EXTENDED)
// The header only declares the templates, so callers link against these instantiations, made for
// one Real per build.
template ShortString str_real_by_jumps_in<extended::SoftExtended>(std::int32_t, std::int32_t, extended::SoftExtended,
                                                                  treal_type);
template ShortString str_real_by_steps_in<extended::SoftExtended>(std::int32_t, std::int32_t, extended::SoftExtended,
                                                                  treal_type);
#else
template ShortString str_real_by_jumps_in<extended::Extended>(std::int32_t, std::int32_t, extended::Extended,
                                                              treal_type);
template ShortString str_real_by_steps_in<extended::Extended>(std::int32_t, std::int32_t, extended::Extended,
                                                              treal_type);
#endif

}  // namespace conversions

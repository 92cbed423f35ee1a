// SoftExtended as an arithmetic type: each operator is one x87 operation on the software unit,
// waiting first for a pending exception and leaving its flags in the unit's status.
#pragma once

#include "extended/soft_extended.h"
#include "extended/soft_fpu.h"

namespace extended {

[[gnu::always_inline]] inline SoftExtended operator+(SoftExtended a, SoftExtended b) {
  SoftFpuWait();
  return soft_add(a, b, soft_fpu.status);
}
[[gnu::always_inline]] inline SoftExtended operator-(SoftExtended a, SoftExtended b) {
  SoftFpuWait();
  return soft_subtract(a, b, soft_fpu.status);
}
[[gnu::always_inline]] inline SoftExtended operator*(SoftExtended a, SoftExtended b) {
  SoftFpuWait();
  return soft_multiply(a, b, soft_fpu.status);
}
[[gnu::always_inline]] inline SoftExtended operator/(SoftExtended a, SoftExtended b) {
  SoftFpuWait();
  return soft_divide(a, b, soft_fpu.status);
}

// As GCC compiles them for long double on the x87: an ordering test is fcom, which refuses any
// NaN; an equality test is fucom, which refuses only a signalling one.
[[gnu::always_inline]] inline SoftOrdering ordering(SoftExtended a, SoftExtended b) {
  SoftFpuWait();
  return soft_compare_signaling(a, b, soft_fpu.status);
}
[[gnu::always_inline]] inline bool operator<(SoftExtended a, SoftExtended b) { return ordering(a, b) == SoftOrdering::less; }
[[gnu::always_inline]] inline bool operator>(SoftExtended a, SoftExtended b) { return ordering(a, b) == SoftOrdering::greater; }
[[gnu::always_inline]] inline bool operator<=(SoftExtended a, SoftExtended b) {
  const SoftOrdering o = ordering(a, b);
  return o == SoftOrdering::less || o == SoftOrdering::equal;
}
[[gnu::always_inline]] inline bool operator>=(SoftExtended a, SoftExtended b) {
  const SoftOrdering o = ordering(a, b);
  return o == SoftOrdering::greater || o == SoftOrdering::equal;
}
[[gnu::always_inline]] inline bool operator==(SoftExtended a, SoftExtended b) {
  SoftFpuWait();
  return soft_compare_quiet(a, b, soft_fpu.status) == SoftOrdering::equal;
}

}  // namespace extended

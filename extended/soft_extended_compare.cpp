// Comparisons, as fucom and fcom order their operands: zeros of either sign are equal, and a NaN
// or an unsupported pattern is unordered with everything.
#include "extended/soft_extended.h"
#include "extended/soft_extended_unpacked.h"
#include "extended/soft_x87_nan_rules.h"

namespace extended {

using soft_detail::Kind;
using soft_detail::Unpacked;

namespace {

// -1, 0, 1 for the magnitudes of two non-NaN operands.
int compare_magnitudes(const Unpacked& a, const Unpacked& b) {
  const auto rank = [](Kind k) { return k == Kind::zero ? 0 : k == Kind::finite ? 1 : 2; };
  if (rank(a.kind) != rank(b.kind)) return rank(a.kind) < rank(b.kind) ? -1 : 1;
  if (a.kind != Kind::finite) return 0;
  if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
  if (a.significand != b.significand) return a.significand < b.significand ? -1 : 1;
  return 0;
}

}  // namespace

SoftOrdering soft_detail::compare_general(SoftExtended a, SoftExtended b, bool quiet, std::uint8_t& flags) {
  const Unpacked ua = soft_detail::unpack(a);
  const Unpacked ub = soft_detail::unpack(b);
  if (is_nan_or_unsupported(ua.kind) || is_nan_or_unsupported(ub.kind)) {
    if (soft_detail::comparison_refuses(ua.kind, quiet) || soft_detail::comparison_refuses(ub.kind, quiet)) {
      flags |= kFpuInvalid;
    }
    return SoftOrdering::unordered;
  }
  if (ua.denormal || ub.denormal) flags |= kFpuDenormal;
  const bool a_zero = ua.kind == Kind::zero;
  const bool b_zero = ub.kind == Kind::zero;
  if (a_zero && b_zero) return SoftOrdering::equal;
  // Signs decide unless they agree; a zero counts as neither sign.
  const bool a_neg = ua.negative && !a_zero;
  const bool b_neg = ub.negative && !b_zero;
  if (a_neg != b_neg) return a_neg ? SoftOrdering::less : SoftOrdering::greater;
  int m = compare_magnitudes(ua, ub);
  if (a_neg) m = -m;
  return m < 0 ? SoftOrdering::less : m > 0 ? SoftOrdering::greater : SoftOrdering::equal;
}

}  // namespace extended

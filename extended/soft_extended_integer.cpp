// Whole numbers, every case: the store to a 32-bit integer, and truncation toward zero.
#include "extended/soft_extended.h"
#include "extended/soft_extended_unpacked.h"
#include "extended/soft_x87_nan_rules.h"

namespace extended {

using soft_detail::Kind;

std::int32_t soft_detail::to_int32_general(SoftExtended x, std::uint8_t& flags) {
  const soft_detail::Unpacked u = soft_detail::unpack(x);
  if (u.kind == Kind::zero) return 0;
  // fist takes a denormal without the denormal-operand flag.
  std::int32_t whole;
  if (u.kind == Kind::finite && u.exponent <= 31 &&
      soft_fast::round_to_int32(u.negative, u.exponent, u.significand, whole, flags)) {
    return whole;
  }
  flags |= kFpuInvalid;
  return kInt32Indefinite;
}

SoftExtended soft_detail::truncate_general(SoftExtended x, std::uint8_t& flags) {
  const soft_detail::Unpacked u = soft_detail::unpack(x);
  if (is_nan_or_unsupported(u.kind)) return soft_detail::propagate_nan(x, u.kind, flags);
  if (u.kind != Kind::finite) return x;
  if (u.denormal) flags |= kFpuDenormal;
  return soft_fast::truncate_finite(x, u.exponent, flags);
}

}  // namespace extended

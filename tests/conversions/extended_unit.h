// The tests' view of the unit each extended type computes on: its sticky exception flags, at the
// x87 status word's places (invalid, denormal, zero divide, overflow, underflow, inexact), and the
// types a test runs over where this processor has them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "extended/extended.h"

namespace conversions::test_unit {

using extended::ExtendedBits;

template <class Real>
struct Unit;

#if CERCHIO_HAS_X87
template <>
struct Unit<long double> {
  static void clear() { asm volatile("fnclex"); }
  static unsigned flags() {
    std::uint16_t status;
    asm volatile("fnstsw %0" : "=m"(status));
    return status & extended::kFpuAllExceptions;
  }
};
#endif

#if CERCHIO_HAS_SOFT_EXTENDED
using extended::SoftExtended;

template <>
struct Unit<SoftExtended> {
  static void clear() { extended::soft_fpu.status = 0; }
  static unsigned flags() { return extended::soft_fpu.status; }
};
#endif

#if CERCHIO_HAS_X87 && CERCHIO_HAS_SOFT_EXTENDED
using ExtendedTypes = ::testing::Types<long double, SoftExtended>;
#elif CERCHIO_HAS_X87
using ExtendedTypes = ::testing::Types<long double>;
#else
using ExtendedTypes = ::testing::Types<SoftExtended>;
#endif

inline bool same_fields(ExtendedBits a, ExtendedBits b) {
  return a.sign_exponent == b.sign_exponent && a.significand == b.significand;
}

}  // namespace conversions::test_unit

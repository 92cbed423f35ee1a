// The extended format the conversions and the dialogue compute in: the x87's own `long double`
// where there is an x87, the software SoftExtended elsewhere. The code above this header is
// written once, over `Extended` and the few steps below, each given for both types so that
// either can be exercised (and timed) on an x86 machine.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The software type computes with 128-bit integers, which 32-bit targets lack; those all have an
// x87.
#if defined(__SIZEOF_INT128__)
#define CERCHIO_HAS_SOFT_EXTENDED 1
#include "extended/soft_extended.h"
#include "extended/soft_extended_operators.h"
#include "extended/soft_fpu.h"
#else
#define CERCHIO_HAS_SOFT_EXTENDED 0
#endif

// The port's row in cmake/ports.cmake chooses the type: x87 or software.
#if !defined(CERCHIO_EXTENDED_X87)
#error "the build names no extended type: the port's row in cmake/ports.cmake gives it (x87 or software)"
#endif
#if CERCHIO_EXTENDED_X87
#define CERCHIO_HAS_X87 1
#include <limits>

#include "extended/x87_truncate.h"
static_assert(std::numeric_limits<long double>::digits == 64, "long double must be the x87 80-bit format");
#else
#define CERCHIO_HAS_X87 0
#endif

// Extended is the software type only where there is no x87, and only there does the program
// itself hold that type, its trap handler and the conversions over it. On an x86 machine the
// software type is built by the tests and benchmarks that compare it with the x87, alone.
#define CERCHIO_EXTENDED_IS_SOFT (!CERCHIO_HAS_X87)

namespace extended {

#if CERCHIO_EXTENDED_IS_SOFT
using Extended = SoftExtended;
#else
using Extended = long double;
#endif

// An extended value by its fields: sign and biased exponent, and the significand with its
// explicit integer bit.
struct ExtendedBits {
  std::uint16_t sign_exponent;
  std::uint64_t significand;
};

template <class Real>
Real real_from_bits(ExtendedBits bits);
template <class Real>
Real real_whole(std::int32_t n);

// --- SoftExtended ---

#if CERCHIO_HAS_SOFT_EXTENDED

inline SoftExtended real_trunc(SoftExtended x) {
  SoftFpuWait();
  return soft_truncate(x, soft_fpu.status);
}
// real_trunc for values from 0 up, rounding to nearest: the x87 skips the sign's handling there.
inline SoftExtended real_trunc_nonnegative(SoftExtended x) { return real_trunc(x); }
inline SoftExtended real_frac(SoftExtended x) { return x - real_trunc(x); }
inline std::int32_t real_whole_to_int32(SoftExtended whole) {
  SoftFpuWait();
  return soft_to_int32(whole, soft_fpu.status);
}
inline SoftExtended real_abs(SoftExtended x) {
  SoftFpuWait();
  return x.abs();
}
// Storing a result is a waiting step on the x87: an exception left pending by the operation that
// produced it is delivered here.
[[gnu::always_inline]] inline SoftExtended settle_in_memory(SoftExtended x) {
  SoftFpuWait();
  return x;
}
constexpr ExtendedBits real_bits(SoftExtended x) { return {x.sign_exponent(), x.significand()}; }
template <>
constexpr SoftExtended real_from_bits<SoftExtended>(ExtendedBits bits) {
  return SoftExtended::from_bits(bits.sign_exponent, bits.significand);
}
template <>
constexpr SoftExtended real_whole<SoftExtended>(std::int32_t n) {
  return soft_from_int32(n);
}
#endif

// --- long double on the x87 ---

#if CERCHIO_HAS_X87
inline long double real_trunc(long double x) { return x87_trunc(x); }
inline long double real_trunc_nonnegative(long double x) { return x87_trunc_nonnegative(x); }
inline long double real_frac(long double x) { return x87_frac(x); }
inline std::int32_t real_whole_to_int32(long double whole) { return x87_whole_to_int32(whole); }
inline long double real_abs(long double x) { return __builtin_fabsl(x); }
// Forces x out to memory. The x87 reports an unmasked overflow only at the next waiting
// instruction; storing the result at once makes that instruction this store, so the trap lands
// in the conversion that overflowed and not later in its caller.
[[gnu::always_inline]] inline long double settle_in_memory(long double x) {
  asm volatile("" : "+m"(x));
  return x;
}
// The x87 stores a value as its significand, then sign and exponent, little-endian, then padding
// to the type's size (two bytes on i686, six on x86-64).
struct X87Stored {
  unsigned char bytes[sizeof(long double)];
};
constexpr ExtendedBits real_bits(long double x) {
  if (!std::is_constant_evaluated()) {
    // At run time two loads, where the compiler would otherwise assemble the significand byte by byte.
    ExtendedBits bits;
    std::memcpy(&bits.significand, &x, sizeof bits.significand);
    std::memcpy(&bits.sign_exponent, reinterpret_cast<const unsigned char*>(&x) + sizeof bits.significand,
                sizeof bits.sign_exponent);
    return bits;
  }
  const auto stored = std::bit_cast<X87Stored>(x);
  ExtendedBits bits{};
  for (int i = 7; i >= 0; --i) bits.significand = bits.significand << 8 | stored.bytes[i];
  bits.sign_exponent = static_cast<std::uint16_t>(stored.bytes[9] << 8 | stored.bytes[8]);
  return bits;
}
template <>
constexpr long double real_from_bits<long double>(ExtendedBits bits) {
  X87Stored stored{};
  for (int i = 0; i < 8; ++i) stored.bytes[i] = static_cast<unsigned char>(bits.significand >> (8 * i));
  stored.bytes[8] = static_cast<unsigned char>(bits.sign_exponent);
  stored.bytes[9] = static_cast<unsigned char>(bits.sign_exponent >> 8);
  return std::bit_cast<long double>(stored);
}
template <>
constexpr long double real_whole<long double>(std::int32_t n) {
  return static_cast<long double>(n);
}
#endif

// π rounded to nearest at 64 bits, as the x87's fldpi loads it.
template <class Real>
inline constexpr Real kPiIn = real_from_bits<Real>({0x4000, 0xC90FDAA22168C235});
inline constexpr Extended kPi = kPiIn<Extended>;
#if CERCHIO_HAS_X87
// The same value as the compiler reads it from its hexadecimal form: the stored layout above is right.
static_assert(kPiIn<long double> == 0xC.90FDAA22168C235p-2L);
#endif

// The dialogue's loads from and stores to its double variables. On the x87 a store beyond the
// double's range traps at the next waiting instruction, and the variable keeps its value.
#if CERCHIO_HAS_X87
[[gnu::always_inline]] inline Extended Load(const volatile double& variable) { return variable; }
// One fstpl rounds and stores. Where the compiler evaluates in extended precision (i686) it would
// round a cast to double through a temporary in memory that it loads again: that load is a
// waiting instruction inside the store's own statement, so an overflow would trap there, a
// statement early.
[[gnu::always_inline]] inline void Store(volatile double& variable, Extended x) {
  asm volatile("fstpl %0" : "=m"(variable) : "t"(x) : "st");
}
#else
[[gnu::always_inline]] inline Extended Load(const volatile double& variable) { return SoftLoadDouble(variable); }
[[gnu::always_inline]] inline void Store(volatile double& variable, Extended x) { SoftStoreDouble(variable, x); }
#endif

}  // namespace extended

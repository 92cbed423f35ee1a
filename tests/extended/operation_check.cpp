/*
 * Runs one operation on the same operand bits on the x87, through inline assembly, and in the
 * software type, and packs each result as a bit pattern with exception flags so that the two can
 * be compared exactly. Comparisons put their ordering in the bits field, conversions to double or
 * integer their value. The x87 side works under the control word in force, so mask_x87_exceptions
 * has to run before on_x87.
 */
#include "tests/extended/operation_check.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "extended/extended.h"
#include "extended/soft_extended.h"

namespace soft_check {
namespace {

// All exceptions masked, 64-bit precision, rounding to nearest. The word below differs only in the
// rounding bits (0x0C00), which select rounding toward zero.
constexpr std::uint16_t kMaskedControlWord = 0x037F;
constexpr std::uint16_t kMaskedTruncatingControlWord = 0x0F7F;
constexpr std::uint8_t kFlagBits = extended::kFpuAllExceptions;

// An 80-bit load neither rounds nor raises a flag, so a signaling NaN reaches the tested
// instruction unchanged.
long double to_long_double(std::uint16_t sign_exponent, std::uint64_t significand) {
  return extended::real_from_bits<long double>({sign_exponent, significand});
}

Outcome from_long_double(long double x, std::uint16_t status) {
  const extended::ExtendedBits bits = extended::real_bits(x);
  return Outcome{bits.sign_exponent, bits.significand, static_cast<std::uint8_t>(status & kFlagBits)};
}

Outcome from_soft(extended::SoftExtended x, std::uint8_t flags) {
  return Outcome{x.sign_exponent(), x.significand(), flags};
}

// fucom/fcom leave C0 (bit 8), C2 (bit 10) and C3 (bit 14) as the ordering of st(0) against the
// operand; the codes below are the SoftOrdering values.
std::uint64_t ordering_from_status(std::uint16_t status) {
  // Unordered sets all three bits, 0x4500, and falls to the default; C1 is masked out because it
  // says nothing about the ordering.
  switch (status & 0x4500) {
    case 0x0100: return static_cast<std::uint64_t>(extended::SoftOrdering::less);
    case 0x4000: return static_cast<std::uint64_t>(extended::SoftOrdering::equal);
    case 0x0000: return static_cast<std::uint64_t>(extended::SoftOrdering::greater);
    default: return static_cast<std::uint64_t>(extended::SoftOrdering::unordered);
  }
}

// Each reference clears the flags, runs the one instruction with a in st(0) and b in st(1), and
// reads the status word before anything else can touch it.
Outcome binary_on_x87(Op op, long double a, long double b) {
  long double r = 0;
  std::uint16_t sw = 0;
  switch (op) {
    case Op::add:
      // All three instructions share one asm statement because the compiler may place
      // floating-point code of its own between two statements, and its flags would be read as this
      // operation's.
      asm volatile("fnclex\n\tfadd %%st(1), %%st\n\tfnstsw %1" : "=t"(r), "=m"(sw) : "0"(a), "u"(b));
      break;
    case Op::subtract:
      asm volatile("fnclex\n\tfsub %%st(1), %%st\n\tfnstsw %1" : "=t"(r), "=m"(sw) : "0"(a), "u"(b));
      break;
    case Op::multiply:
      asm volatile("fnclex\n\tfmul %%st(1), %%st\n\tfnstsw %1" : "=t"(r), "=m"(sw) : "0"(a), "u"(b));
      break;
    case Op::divide:
      asm volatile("fnclex\n\tfdiv %%st(1), %%st\n\tfnstsw %1" : "=t"(r), "=m"(sw) : "0"(a), "u"(b));
      break;
    case Op::compare_quiet:
      // Nothing is popped, so both operands stay where the compiler put them. fucom raises invalid
      // for signaling NaNs but not for quiet ones; fcom below raises it for both.
      asm volatile("fnclex\n\tfucom %%st(1)\n\tfnstsw %0" : "=m"(sw) : "t"(a), "u"(b));
      return Outcome{0, ordering_from_status(sw), static_cast<std::uint8_t>(sw & kFlagBits)};
    case Op::compare_signaling:
      asm volatile("fnclex\n\tfcom %%st(1)\n\tfnstsw %0" : "=m"(sw) : "t"(a), "u"(b));
      return Outcome{0, ordering_from_status(sw), static_cast<std::uint8_t>(sw & kFlagBits)};
    default:
      break;
  }
  return from_long_double(r, sw);
}

}  // namespace

const char* name(Op op) {
  // Indexed by the enumerator's value, so a new Op needs its name at the same position. Op::count
  // has no entry and must not be passed.
  static constexpr const char* kNames[] = {
      "add",     "subtract",    "multiply",   "divide",     "truncate",   "fraction", "compare_quiet",
      "compare_signaling", "from_double", "to_double", "from_int32", "from_int64", "to_int32"};
  return kNames[static_cast<int>(op)];
}

// The word stays loaded after the return. In on_x87, truncate and fraction put back this same
// word, not the one they found.
void mask_x87_exceptions() { asm volatile("fldcw %0" : : "m"(kMaskedControlWord)); }

Outcome on_x87(Op op, const Operands& in) {
  const long double a = to_long_double(in.a_sign_exponent, in.a_significand);
  const long double b = to_long_double(in.b_sign_exponent, in.b_significand);
  long double r = 0;
  std::uint16_t sw = 0;
  switch (op) {
    case Op::add:
    case Op::subtract:
    case Op::multiply:
    case Op::divide:
    case Op::compare_quiet:
    case Op::compare_signaling:
      return binary_on_x87(op, a, b);
    case Op::truncate:
      // Truncation comes from the rounding mode: frndint under the truncating word turns 2.75 into
      // 2 and sets inexact. The normal word returns within the same statement, so no other code
      // runs with the changed rounding.
      asm volatile("fldcw %2\n\tfnclex\n\tfrndint\n\tfnstsw %1\n\tfldcw %3"
                   : "=t"(r), "=m"(sw)
                   : "m"(kMaskedTruncatingControlWord), "m"(kMaskedControlWord), "0"(a));
      return from_long_double(r, sw);
    // The flags are cleared once, so those of both steps add up: 2.75 gives 0.75 with inexact from
    // frndint. The normal word is back before the subtraction, whose pop removes the copy fld
    // pushed and leaves the stack as the compiler expects.
    case Op::fraction:
      // st(0) = trunc(a), st(1) = a; then st(1) - st(0) into st(1) and pop: a - trunc(a).
      asm volatile("fldcw %2\n\tfnclex\n\tfld %%st(0)\n\tfrndint\n\tfldcw %3\n\t"
                   "fsubrp %%st, %%st(1)\n\tfnstsw %1"
                   : "=t"(r), "=m"(sw)
                   : "m"(kMaskedTruncatingControlWord), "m"(kMaskedControlWord), "0"(a));
      return from_long_double(r, sw);
    case Op::from_double: {
      double d;
      std::memcpy(&d, &in.a_significand, sizeof d);
      // The load is itself the conversion under test: it flags a signaling NaN or a denormal.
      // Loading d before fnclex would lose those flags.
      asm volatile("fnclex\n\tfldl %2\n\tfnstsw %1" : "=t"(r), "=m"(sw) : "m"(d));
      return from_long_double(r, sw);
    }
    case Op::to_double: {
      double d;
      // The store must not pop: a is only an input, and the compiler expects it to remain in
      // st(0).
      asm volatile("fnclex\n\tfstl %0\n\tfnstsw %1" : "=m"(d), "=m"(sw) : "t"(a));
      Outcome out;
      std::memcpy(&out.bits, &d, sizeof d);
      out.flags = sw & kFlagBits;
      return out;
    }
    case Op::from_int32: {
      const auto i = static_cast<std::int32_t>(static_cast<std::uint32_t>(in.a_significand));
      asm volatile("fnclex\n\tfildl %2\n\tfnstsw %1" : "=t"(r), "=m"(sw) : "m"(i));
      return from_long_double(r, sw);
    }
    case Op::from_int64: {
      const auto i = static_cast<std::int64_t>(in.a_significand);
      asm volatile("fnclex\n\tfildll %2\n\tfnstsw %1" : "=t"(r), "=m"(sw) : "m"(i));
      return from_long_double(r, sw);
    }
    case Op::to_int32: {
      std::int32_t i;
      asm volatile("fnclex\n\tfistl %0\n\tfnstsw %1" : "=m"(i), "=m"(sw) : "t"(a));
      // Going through uint32_t keeps the upper half zero, so -1 is reported as 0xFFFFFFFF, as
      // in_software does. A NaN or a value out of range stores 0x80000000 with invalid set.
      return Outcome{0, static_cast<std::uint32_t>(i), static_cast<std::uint8_t>(sw & kFlagBits)};
    }
    case Op::count:
      break;
  }
  return {};
}

Outcome in_software(Op op, const Operands& in) {
  using extended::SoftExtended;
  const SoftExtended a = SoftExtended::from_bits(in.a_sign_exponent, in.a_significand);
  const SoftExtended b = SoftExtended::from_bits(in.b_sign_exponent, in.b_significand);
  // Starting from 0 is the counterpart of fnclex on the x87 side.
  std::uint8_t flags = 0;
  switch (op) {
    case Op::add: {
      const extended::SoftExtended r = extended::soft_add(a, b, flags);
      return from_soft(r, flags);
    }
    case Op::subtract: {
      const extended::SoftExtended r = extended::soft_subtract(a, b, flags);
      return from_soft(r, flags);
    }
    case Op::multiply: {
      const extended::SoftExtended r = extended::soft_multiply(a, b, flags);
      return from_soft(r, flags);
    }
    case Op::divide: {
      const extended::SoftExtended r = extended::soft_divide(a, b, flags);
      return from_soft(r, flags);
    }
    case Op::truncate: {
      const extended::SoftExtended r = extended::soft_truncate(a, flags);
      return from_soft(r, flags);
    }
    case Op::fraction: {
      const extended::SoftExtended r = extended::soft_fraction(a, flags);
      return from_soft(r, flags);
    }
    case Op::compare_quiet: {
      const auto o = extended::soft_compare_quiet(a, b, flags);
      return Outcome{0, static_cast<std::uint64_t>(o), flags};
    }
    case Op::compare_signaling: {
      const auto o = extended::soft_compare_signaling(a, b, flags);
      return Outcome{0, static_cast<std::uint64_t>(o), flags};
    }
    case Op::from_double: {
      double d;
      std::memcpy(&d, &in.a_significand, sizeof d);
      const extended::SoftExtended r = extended::soft_from_double(d, flags);
      return from_soft(r, flags);
    }
    case Op::to_double: {
      const double d = extended::soft_to_double(a, flags);
      Outcome out;
      std::memcpy(&out.bits, &d, sizeof d);
      out.flags = flags;
      return out;
    }
    case Op::from_int32:
      // Integers of 32 or 64 bits fit the 64-bit significand exactly, so there are no flags to
      // collect.
      return from_soft(extended::soft_from_int32(static_cast<std::int32_t>(static_cast<std::uint32_t>(in.a_significand))), 0);
    case Op::from_int64:
      return from_soft(extended::soft_from_int64(static_cast<std::int64_t>(in.a_significand)), 0);
    case Op::to_int32: {
      const std::int32_t i = extended::soft_to_int32(a, flags);
      return Outcome{0, static_cast<std::uint32_t>(i), flags};
    }
    case Op::count:
      break;
  }
  return {};
}

std::string describe(Op op, const Operands& in, const Outcome& x87, const Outcome& soft) {
  char line[320];
  // The longest name has 17 characters and the numbers have fixed widths, so the line stays well
  // below 320. One-operand operations print b too, though it plays no part in their result.
  std::snprintf(line, sizeof line,
                "%s a=%04x:%016" PRIx64 " b=%04x:%016" PRIx64 "  x87 %04x:%016" PRIx64
                " flags %02x  software %04x:%016" PRIx64 " flags %02x",
                name(op), in.a_sign_exponent, in.a_significand, in.b_sign_exponent, in.b_significand,
                x87.sign_exponent, x87.bits, x87.flags, soft.sign_exponent, soft.bits, soft.flags);
  return line;
}

}  // namespace soft_check

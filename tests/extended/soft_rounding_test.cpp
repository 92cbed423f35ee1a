// The software type's rounding step on its own, at both widths, with values worked out by hand:
// ties to even, carries into the next power of two, overflow, denormals and the tininess rule. It
// needs no x87, so it also runs where the software type is the program's only extended type.
#include <gtest/gtest.h>

#include <cstdint>

#include "extended/soft_extended_rounding.h"

namespace extended::soft_detail {
namespace {

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;  // the integer bit, and one half in a low word
// As a high word this is the largest significand, one unit short of the next power of two, so any
// rounding up must carry into the exponent.
constexpr std::uint64_t kAll = ~std::uint64_t{0};
constexpr std::int32_t kOne = 16383;                     // the biased exponent of 1 in the extended format
constexpr std::uint8_t kInexact = kFpuInexact;
// Underflow is expected only together with inexact: a result that is tiny but exact raises
// neither, as the exact denormal rows show.
constexpr std::uint8_t kTiny = kFpuUnderflow | kFpuInexact;
constexpr std::uint8_t kOver = kFpuOverflow | kFpuInexact;

// The value high:low * 2^(biased - bias - 127), as round_pack takes it.
struct Exact {
  // Each row of the tables has the top bit of `high` set. `biased` is signed and wider than any
  // exponent field because it describes the value before it is fitted to a format: at zero or
  // below, the words shift right by 1 - biased places, and a value too large for the field
  // overflows.
  bool negative;
  std::int32_t biased;
  std::uint64_t high;
  std::uint64_t low;
};

// The expected sign sits in bit 15 of sign_exponent, so a negative result that rounds to zero is
// 0x8000 with significand 0.
struct ToExtended {
  const char* what;
  Exact in;
  std::uint16_t sign_exponent;
  std::uint64_t significand;
  std::uint8_t flags;
};

// Tininess is judged by rounding to full width as if the exponent had no lower limit. At exponent
// 0, kAll:0 is already exact in 64 bits and stays below the smallest normal, so it is tiny even
// though the denormal shift then rounds it up to kTop. With kTop in the low word, the full-width
// rounding itself carries to the smallest normal, so only inexact is raised.
const ToExtended kToExtended[] = {
    {"one, exact", {false, kOne, kTop, 0}, kOne, kTop, 0},
    {"1 + 2^-64: a tie, stays even", {false, kOne, kTop, kTop}, kOne, kTop, kInexact},
    {"1 + 3 * 2^-64: a tie, goes up to even", {false, kOne, kTop | 1, kTop}, kOne, kTop | 2, kInexact},
    {"just above the tie", {false, kOne, kTop, kTop | 1}, kOne, kTop | 1, kInexact},
    {"just below the tie", {false, kOne, kTop, kTop - 1}, kOne, kTop, kInexact},
    {"all ones up to the next power of two", {true, kOne, kAll, kTop}, 0x8000 | (kOne + 1), kTop, kInexact},
    {"largest finite, exact", {false, 0x7FFE, kAll, 0}, 0x7FFE, kAll, 0},
    {"largest finite rounding up overflows", {false, 0x7FFE, kAll, kTop}, 0x7FFF, kTop, kOver},
    {"beyond the range", {true, 0x7FFF, kTop, 0}, 0xFFFF, kTop, kOver},
    {"denormal, exact: no underflow", {false, 0, kTop, 0}, 0, kTop >> 1, 0},
    {"denormal rounding up into the smallest normal, tiny before", {false, 0, kAll, 0}, 1, kTop, kTiny},
    {"the same with a carry at full width: not tiny", {false, 0, kAll, kTop}, 1, kTop, kInexact},
    {"half the smallest denormal: a tie, to zero", {true, -63, kTop, 0}, 0x8000, 0, kTiny},
    {"above half the smallest denormal", {false, -63, kTop, 1}, 0, 1, kTiny},
    {"far below the range", {true, -20000, kAll, kAll}, 0x8000, 0, kTiny},
};

TEST(SoftRounding, ToTheExtendedFormat) {
  for (const ToExtended& c : kToExtended) {
    std::uint8_t flags = 0;
    // A fresh `flags` for each row keeps one row's exceptions out of the next row's check.
    const SoftExtended r = round_pack<ExtendedFormat>(c.in.negative, c.in.biased, exact_words(c.in.high, c.in.low), flags);
    EXPECT_EQ(r.sign_exponent(), c.sign_exponent) << c.what;
    EXPECT_EQ(r.significand(), c.significand) << c.what;
    EXPECT_EQ(flags, c.flags) << c.what;
  }
}

// The expected double is one packed word, and `biased` counts from the double's own bias of 1023.
struct ToDouble {
  const char* what;
  Exact in;
  std::uint64_t bits;
  std::uint8_t flags;
};

constexpr std::int32_t kDoubleOne = 1023;
// A normal double keeps the top 53 bits of the high word and cuts 11. So 3 * kHalfUnit is an odd
// last place plus a half, which rounds up to an even 2.
constexpr std::uint64_t kHalfUnit = std::uint64_t{1} << 10;  // half of the double's last bit in high

// kAll:0 at exponent 0 is not tiny here, unlike in the extended table: 53 bits cannot hold it, so
// the full-width rounding carries it to the smallest normal.
const ToDouble kToDouble[] = {
    {"one, exact", {false, kDoubleOne, kTop, 0}, 0x3FF0000000000000, 0},
    {"1 + 2^-53: a tie, stays even", {false, kDoubleOne, kTop | kHalfUnit, 0}, 0x3FF0000000000000, kInexact},
    {"1 + 3 * 2^-53: a tie, goes up to even", {false, kDoubleOne, kTop | 3 * kHalfUnit, 0}, 0x3FF0000000000002, kInexact},
    {"a tie with a bit below the high word", {false, kDoubleOne, kTop | kHalfUnit, 1}, 0x3FF0000000000001, kInexact},
    {"largest double, exact", {false, 2046, 0xFFFFFFFFFFFFF800, 0}, 0x7FEFFFFFFFFFFFFF, 0},
    {"rounding past the largest double overflows", {true, 2046, kAll, 0}, 0xFFF0000000000000, kOver},
    {"far beyond the range", {false, 20000, kTop, 0}, 0x7FF0000000000000, kOver},
    {"denormal, exact", {false, 0, kTop, 0}, 0x0008000000000000, 0},
    {"denormal carried into the smallest normal at full width: not tiny", {false, 0, kAll, 0}, 0x0010000000000000, kInexact},
    {"far below the range", {true, -20000, kTop, 0}, 0x8000000000000000, kTiny},
};

TEST(SoftRounding, ToTheDouble) {
  for (const ToDouble& c : kToDouble) {
    std::uint8_t flags = 0;
    // Comparing bit patterns distinguishes the negative zero of the last row from a positive one.
    EXPECT_EQ(round_pack<DoubleFormat>(c.in.negative, c.in.biased, exact_words(c.in.high, c.in.low), flags), c.bits) << c.what;
    EXPECT_EQ(flags, c.flags) << c.what;
  }
}

// Here the exponent is unbiased and the value is significand * 2^(exponent - 63):
// 0xA000000000000000 at exponent 1 is 2.5. The last row rounds up to 2^32, so the result needs
// more than 32 bits.
TEST(SoftRounding, ToAWholeNumber) {
  struct Case {
    const char* what;
    std::uint64_t significand;
    int exponent;
    std::uint64_t whole;
    bool inexact;
  };
  const Case cases[] = {
      {"1", kTop, 0, 1, false},
      {"1.5: a tie, up to even", 0xC000000000000000, 0, 2, true},
      {"2.5: a tie, down to even", 0xA000000000000000, 1, 2, true},
      {"3", 0xC000000000000000, 1, 3, false},
      {"0.5: a tie, to zero", kTop, -1, 0, true},
      {"0.75", 0xC000000000000000, -1, 1, true},
      {"2^-100", kTop, -100, 0, true},
      {"2^32 - 2^-32", kAll, 31, std::uint64_t{1} << 32, true},
  };
  for (const Case& c : cases) {
    // Starting from the opposite of the expected answer proves that the call writes `inexact` in
    // both cases, rather than leaving it alone when the value is exact.
    bool inexact = !c.inexact;
    EXPECT_EQ(round_to_whole(c.significand, c.exponent, inexact), c.whole) << c.what;
    EXPECT_EQ(inexact, c.inexact) << c.what;
  }
}

}  // namespace
}  // namespace extended::soft_detail

// The software extended type against the x87, bit for bit and flag for flag: every pair of a table
// of boundary values through every operation, tables of rounding ties, and a seeded random sweep.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "extended/extended.h"
#include "extended/soft_extended.h"
#include "extended/x87_truncate.h"
#include "tests/extended/operand_source.h"
#include "tests/extended/operation_check.h"

namespace soft_check {
namespace {

// The format stores its integer bit explicitly, as bit 63 of the significand. A pattern's value is
// significand * 2^(exponent - 16383 - 63), so kInt alone stands for exactly 1 at exponent kBias.
constexpr std::uint64_t kInt = std::uint64_t{1} << 63;
constexpr std::uint16_t kBias = 16383;

// Operands are kept as raw fields because some rows, such as the unnormals and pseudo-infinities,
// are encodings that no long double literal can produce. `what` only labels a failure.
struct Pattern {
  const char* what;
  std::uint16_t sign_exponent;
  std::uint64_t significand;
};

// Each row pins a corner of the format; every one also runs negated.
const Pattern kBoundaries[] = {
    {"zero", 0, 0},
    {"smallest denormal", 0, 1},
    {"denormal with a long run of ones", 0, 0x3FFFFFFFFFFFFFFF},
    {"largest denormal", 0, 0x7FFFFFFFFFFFFFFF},
    {"pseudo-denormal", 0, kInt},
    {"pseudo-denormal with low bits", 0, kInt | 5},
    {"smallest normal", 1, kInt},
    {"smallest normal plus one unit", 1, kInt | 1},
    {"normal just above the denormal edge", 2, 0xFFFFFFFFFFFFFFFF},
    {"one", kBias, kInt},
    {"one plus one unit", kBias, kInt | 1},
    {"just below one", kBias - 1, 0xFFFFFFFFFFFFFFFF},
    {"one and a half", kBias, 0xC000000000000000},
    {"ten", kBias + 3, 0xA000000000000000},
    {"a tenth, rounded up", kBias - 4, 0xCCCCCCCCCCCCCCCD},
    {"two to the 63", kBias + 63, kInt},
    {"two to the 64 less one", kBias + 63, 0xFFFFFFFFFFFFFFFF},
    {"2^31 - 0.5", kBias + 30, 0xFFFFFFFF00000000},
    {"2^31", kBias + 31, kInt},
    {"largest double", kBias + 1023, 0xFFFFFFFFFFFFF800},
    {"halfway above the largest double", kBias + 1023, 0xFFFFFFFFFFFFFC00},
    {"just below that halfway point", kBias + 1023, 0xFFFFFFFFFFFFFBFF},
    {"smallest normal double", kBias - 1022, kInt},
    {"just below the smallest normal double", kBias - 1023, 0xFFFFFFFFFFFFFFFF},
    {"smallest denormal double", kBias - 1074, kInt},
    {"half the smallest denormal double", kBias - 1075, kInt},
    {"above half the smallest denormal double", kBias - 1075, kInt | 1},
    {"largest finite", 0x7FFE, 0xFFFFFFFFFFFFFFFF},
    {"two to the top exponent", 0x7FFE, kInt},
    {"infinity", 0x7FFF, kInt},
    {"quiet NaN", 0x7FFF, 0xC000000000000001},
    {"quiet NaN, larger payload", 0x7FFF, 0xC000000000000100},
    {"indefinite", 0x7FFF, 0xC000000000000000},
    {"signalling NaN", 0x7FFF, 0x8000000000000001},
    {"signalling NaN, larger payload", 0x7FFF, 0xA000000000000000},
    {"pseudo-infinity", 0x7FFF, 0},
    {"pseudo-NaN", 0x7FFF, 0x4000000000000000},
    {"unnormal", kBias, 0x4000000000000000},
    {"unnormal zero", kBias, 0},
};

// Each row has its sign bit clear, so setting bit 15 is enough to negate it. The 39 rows give 78
// values, zeros and NaNs of both signs included.
std::vector<Pattern> boundaries_both_signs() {
  std::vector<Pattern> all;
  for (const Pattern& p : kBoundaries) {
    all.push_back(p);
    // The OR promotes to int, and braces reject that narrowing without the cast.
    all.push_back(Pattern{p.what, static_cast<std::uint16_t>(p.sign_exponent | 0x8000), p.significand});
  }
  return all;
}

// Every test here runs with the x87's exceptions masked, so an invalid operation or an overflow
// yields a default result and a flag that can be compared, not a trap. The control word belongs to
// the whole thread, hence the save and restore around each test.
class SoftExtendedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The save must come before the masking call, or TearDown would restore the masked word and
    // leave it in force for later tests.
    asm volatile("fnstcw %0" : "=m"(saved_control_word_));
    mask_x87_exceptions();
  }
  void TearDown() override { asm volatile("fldcw %0" : : "m"(saved_control_word_)); }

  // Runs one operation both ways; a difference fails with the whole story.
  static void expect_same(Op op, const Operands& in, const char* what = "") {
    // Outcome's equality covers both result fields and the flags, so a right value with a wrong
    // flag still fails. The check is non-fatal, which lets a table run on to its end, and describe
    // is evaluated only on a failure.
    const Outcome x87 = on_x87(op, in);
    const Outcome soft = in_software(op, in);
    EXPECT_EQ(x87, soft) << what << ": " << describe(op, in, x87, soft);
  }

 private:
  std::uint16_t saved_control_word_ = 0;
};

// Ordered pairs, so each value also meets itself and each pair runs both ways round: subtraction
// and division depend on the order, and so may the choice between two NaNs. That makes 78 * 78 =
// 6084 pairs for each operation.
TEST_F(SoftExtendedTest, EveryPairOfBoundaryValues) {
  const std::vector<Pattern> values = boundaries_both_signs();
  // The two compares differ over quiet NaNs: fcom raises invalid for them, fucom does not. Both
  // need the full table for that difference to show in the flags.
  const Op binary[] = {Op::add, Op::subtract, Op::multiply, Op::divide, Op::compare_quiet, Op::compare_signaling};
  for (Op op : binary) {
    for (const Pattern& a : values) {
      for (const Pattern& b : values) {
        // Only a's label is passed on; describe prints the bits of both operands.
        expect_same(op, Operands{a.sign_exponent, a.significand, b.sign_exponent, b.significand}, a.what);
      }
    }
  }
}

TEST_F(SoftExtendedTest, UnaryOperationsOnBoundaryValues) {
  for (const Pattern& a : boundaries_both_signs()) {
    // The row 2^31 - 0.5 shows why to_int32 needs both signs. It is a tie that rounds to even, to
    // 2^31, which does not fit and raises invalid; its negation rounds to -2^31, which fits and is
    // merely inexact.
    for (Op op : {Op::truncate, Op::fraction, Op::to_double, Op::to_int32}) {
      expect_same(op, Operands{a.sign_exponent, a.significand, 0, 0}, a.what);
    }
  }
}

// Sums, products and quotients whose exact value lies on, or one unit beside, the midpoint between
// two extended neighbours, in the normal range and where the result is denormal.
TEST_F(SoftExtendedTest, RoundingTies) {
  // No expected result is stored: the x87 supplies it, and the label only says what the row is
  // meant to reach.
  struct Tie {
    const char* what;
    Op op;
    Operands in;
  };
  // At exponent kBias one unit is 2^-63, so adding 2^-64 is exactly half a unit: kInt is even and
  // stays, kInt | 1 is odd and goes up to kInt | 2. The denormal ties work alike. Halving the
  // significand kInt | 1 at exponent 1 leaves 2^62 + 0.5 units, which falls to 2^62, while kInt |
  // 3 leaves 2^62 + 1.5, which rises to 2^62 + 2.
  const Tie ties[] = {
      {"1 + 2^-64: tie, stays even", Op::add, {kBias, kInt, kBias - 64, kInt}},
      {"(1 + 2^-63) + 2^-64: tie, rounds up to even", Op::add, {kBias, kInt | 1, kBias - 64, kInt}},
      {"1 + 2^-64 + 2^-127: above the tie", Op::add, {kBias, kInt, kBias - 64, kInt | 1}},
      {"1 - 2^-65: tie below one", Op::subtract, {kBias, kInt, kBias - 65, kInt}},
      {"1 - 2^-66: rounds back to one", Op::subtract, {kBias, kInt, kBias - 66, kInt}},
      {"2^64 - 1 plus one half", Op::add, {kBias + 63, 0xFFFFFFFFFFFFFFFF, kBias - 1, kInt}},
      {"(2^32 + 1)^2: exact", Op::multiply, {kBias + 32, kInt | (kInt >> 32), kBias + 32, kInt | (kInt >> 32)}},
      {"(1 + 2^-32)^2 ends in a lone bit: tie", Op::multiply, {kBias, kInt | (std::uint64_t{1} << 31), kBias, kInt | (std::uint64_t{1} << 31)}},
      {"1/3", Op::divide, {kBias, kInt, kBias + 1, 0xC000000000000000}},
      {"2/3", Op::divide, {kBias + 1, kInt, kBias + 1, 0xC000000000000000}},
      {"denormal sum that rounds", Op::multiply, {1, kInt | 3, kBias - 2, kInt}},
      {"denormal product on a tie", Op::multiply, {1, kInt | 1, kBias - 1, kInt}},
      {"denormal product on a tie, odd", Op::multiply, {1, kInt | 3, kBias - 1, kInt}},
      {"tiny before rounding only", Op::multiply, {kBias - 1, 0xFFFFFFFFFFFFFFFE, 1, kInt | 1}},
      {"tiny after rounding too", Op::multiply, {1, kInt, kBias - 1, 0xFFFFFFFFFFFFFFFF}},
      {"overflow by rounding", Op::multiply, {0x7FFE, 0xFFFFFFFFFFFFFFFF, kBias, kInt | 1}},
      {"just no overflow", Op::divide, {0x7FFE, 0xFFFFFFFFFFFFFFFF, kBias, kInt}},
      {"quotient that underflows to zero", Op::divide, {1, kInt, 0x7FFE, kInt}},
  };
  for (const Tie& t : ties) expect_same(t.op, t.in, t.what);
}

// Loads from doubles and integers, and stores to doubles at the edges of the double.
TEST_F(SoftExtendedTest, LoadsAndStores) {
  // Doubles are given as integers so that signalling NaNs reach the load intact. Loading one
  // raises invalid and makes it quiet, and loading a denormal raises the denormal flag, so these
  // rows test flags as well as values.
  const std::uint64_t doubles[] = {
      0, 1, 0x000FFFFFFFFFFFFF, 0x0010000000000000, 0x3FF0000000000000, 0x3FB999999999999A,
      0x7FEFFFFFFFFFFFFF, 0x7FF0000000000000, 0x7FF8000000000000, 0x7FF0000000000001,
      0x7FF4000000000000, 0x7FFFFFFFFFFFFFFF, 0x0008000000000000};
  for (std::uint64_t d : doubles) {
    expect_same(Op::from_double, Operands{0, d, 0, 0});
    expect_same(Op::from_double, Operands{0, d | (std::uint64_t{1} << 63), 0, 0});
  }
  // from_int32 sees just the low 32 bits, so the wide values turn into other cases there:
  // INT64_MAX loads as -1, INT64_MIN as 0 and 0x123456789 as 0x23456789.
  const std::int64_t integers[] = {0, 1, -1, 10, INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN, 0x123456789};
  for (std::int64_t i : integers) {
    expect_same(Op::from_int32, Operands{0, static_cast<std::uint64_t>(i), 0, 0});
    expect_same(Op::from_int64, Operands{0, static_cast<std::uint64_t>(i), 0, 0});
  }
  // Every rounding of the 11 cut bits at the top and the bottom of the double's range.
  for (std::uint64_t low = 0; low < 0x1000; low += 0x3F) {
    // The step of 63 is odd, so the low bits keep changing, and 66 steps run from 0 to exactly
    // 0xFFF. Below the normal range more than 11 bits are cut, which the exponents from kBias -
    // 1023 down exercise.
    for (std::uint16_t e : {std::uint16_t{kBias + 1023}, std::uint16_t{kBias - 1022}, std::uint16_t{kBias - 1023},
                            std::uint16_t{kBias - 1074}, std::uint16_t{kBias - 1075}, std::uint16_t{kBias}}) {
      // Nearly all ones, so rounding up can carry into the next power of two. At the top exponent,
      // low = 0xBD0 rounds down to the largest double, while the next step, 0xC0F, is past the
      // halfway point 0xC00 and overflows.
      expect_same(Op::to_double, Operands{e, 0xFFFFFFFFFFFFF000 | low, 0, 0});
      expect_same(Op::to_double, Operands{e, kInt | low, 0, 0});
      // Bit 11 is the last one a normal double keeps. Setting it gives an odd last place to the
      // small values of low too, which by themselves reach that bit only from 0x800 up.
      expect_same(Op::to_double, Operands{e, kInt | low | 0x800, 0, 0});
    }
  }
}

TEST_F(SoftExtendedTest, SeededRandomSweep) {
  OperandSource source(20240611);
  int differences = 0;
  // Stopping at 20 differences keeps a broken operation from flooding the log. The loop counts for
  // itself because expect_same does not report back whether it failed.
  for (int i = 0; i < 2000000 && differences < 20; ++i) {
    const Op op = source.op();
    const Operands in = source.operands(op);
    const Outcome x87 = on_x87(op, in);
    const Outcome soft = in_software(op, in);
    if (!(x87 == soft)) {
      ++differences;
      ADD_FAILURE() << describe(op, in, x87, soft);
    }
  }
}

// The conversions truncate with x87_trunc, an addition trick rather than frndint: the software
// truncation must give the same values for everything but NaNs (which x87_trunc passes through
// untouched).
TEST_F(SoftExtendedTest, TruncationMatchesTheConversionsHelpers) {
  OperandSource source(7);
  std::vector<Pattern> values = boundaries_both_signs();
  for (int i = 0; i < 200000; ++i) {
    const Operands in = source.operands(Op::truncate);
    values.push_back(Pattern{"random", in.a_sign_exponent, in.a_significand});
  }
  for (const Pattern& p : values) {
    const extended::SoftExtended x = extended::SoftExtended::from_bits(p.sign_exponent, p.significand);
    // The two calls need somewhere to put flags, but nothing here checks them; the truncate and
    // fraction operations in the other tests do.
    std::uint8_t flags = 0;
    const extended::SoftExtended whole = extended::soft_truncate(x, flags);
    const extended::SoftExtended fraction = extended::soft_fraction(x, flags);
    // The shift drops the integer bit, so any fraction bit left marks a NaN. An infinity shifts to
    // zero and is still compared. The test looks at the truncated result, not at the operand.
    if ((whole.sign_exponent() & 0x7FFF) == 0x7FFF && (whole.significand() << 1) != 0) continue;  // NaN
    const long double hx = extended::real_from_bits<long double>({p.sign_exponent, p.significand});
    const extended::ExtendedBits t = extended::real_bits(extended::x87_trunc(hx));
    const extended::ExtendedBits f = extended::real_bits(extended::x87_frac(hx));
    const std::uint64_t ts = t.significand, fs = f.significand;
    const std::uint16_t te = t.sign_exponent, fe = f.sign_exponent;
    // Fields are compared rather than values because -0 equals +0 as a number: truncating -0.5
    // must give 8000:0, not 0:0.
    EXPECT_TRUE(te == whole.sign_exponent() && ts == whole.significand())
        << p.what << " " << std::hex << p.sign_exponent << ":" << p.significand << " x87_trunc " << te << ":" << ts;
    EXPECT_TRUE(fe == fraction.sign_exponent() && fs == fraction.significand())
        << p.what << " " << std::hex << p.sign_exponent << ":" << p.significand << " x87_frac " << fe << ":" << fs;
  }
}

TEST_F(SoftExtendedTest, PiInBothTypesIsTheX87Constant) {
  long double pi;
  // fldpi rounds by the rounding field in force, so the last bit relies on the fixture having set
  // rounding to nearest. The "=t" constraint takes the result from the top of the register stack.
  asm("fldpi" : "=t"(pi));
  const extended::ExtendedBits bits = extended::real_bits(pi);
  EXPECT_EQ(extended::kPiIn<extended::SoftExtended>.significand(), bits.significand);
  EXPECT_EQ(extended::kPiIn<extended::SoftExtended>.sign_exponent(), bits.sign_exponent);
  const extended::ExtendedBits x87_bits = extended::real_bits(extended::kPiIn<long double>);
  EXPECT_EQ(x87_bits.significand, bits.significand);
  EXPECT_EQ(x87_bits.sign_exponent, bits.sign_exponent);
}

}  // namespace
}  // namespace soft_check

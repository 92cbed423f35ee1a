// str_real against the exact model: deterministic sweeps over doubles, extended values and short
// decimals, in both layouts and every type code, for the x87 type and the software type. A call
// whose value lies within the margin of a rounding boundary or a power of ten is counted, not
// checked (decimal_model.cpp derives the margin).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "conversions/real_text.h"
#include "tests/conversions/decimal_model.h"
#include "tests/conversions/model_sweep.h"

namespace conversions {
using namespace extended;
namespace {

using digits_model::Bits;
using digits_model::Source;
using digits_model::Verdict;

struct Call {
  std::int32_t len;
  std::int32_t f;
  int type;
};

template <class Real>
std::string printed(Call c, Bits v) {
  return std::string(str_real_in<Real>(c.len, c.f, real_from_bits<Real>({v.sign_exponent, v.significand}),
                                       static_cast<treal_type>(c.type)).view());
}

class StrRealModel : public ::testing::Test {
 protected:
#if CERCHIO_HAS_SOFT_EXTENDED
  void SetUp() override { SoftFpuInit(0); }
#endif
  void TearDown() override {
    std::cout << "model: " << tally_ << "\n";
    EXPECT_EQ(mismatches_, 0) << "calls that print other digits than the model (the first few are shown above)";
  }

  // One call on every type the conversions are built for.
  void Check(Call c, Bits v) {
    const digits_model::Expected want = digits_model::str_real_text(c.len, c.f, v, c.type);
    tally_.count(want.verdict);
    if (want.verdict != Verdict::text) return;
#if CERCHIO_HAS_X87
    Compare("x87", printed<long double>(c, v), want.text, c, v);
#endif
#if CERCHIO_HAS_SOFT_EXTENDED
    Compare("software", printed<SoftExtended>(c, v), want.text, c, v);
#endif
  }

  // At least `share` of the calls were checked: a margin grown wide by mistake would skip
  // everything and pass.
  void ExpectCheckedShare(double share) const {
    EXPECT_GE(static_cast<double>(tally_.checked), share * static_cast<double>(tally_.total())) << tally_;
  }

 private:
  void Compare(const char* type_name, const std::string& got, const std::string& want, Call c, Bits v) {
    if (got == want) return;
    if (++mismatches_ <= 5) {
      ADD_FAILURE() << type_name << " str_real(" << c.len << ", " << c.f << ", " << digits_model::exact_decimal(v)
                    << ", type " << c.type << ")\n  printed \"" << got << "\"\n  model   \"" << want << "\"";
    }
  }

  digits_model::Tally tally_;
  long mismatches_ = 0;
};

// A double's fields moved into the extended format (denormal doubles are normal there).
Bits double_bits(std::uint64_t d) {
  const auto sign = static_cast<std::uint16_t>((d >> 48) & 0x8000);
  std::int32_t exponent = static_cast<std::int32_t>((d >> 52) & 0x7FF);
  std::uint64_t fraction = d & 0xFFFFFFFFFFFFFull;
  if (exponent == 0 && fraction == 0) return {sign, 0};
  if (exponent == 0) {  // 0.fraction * 2^-1022: shift until the leading one reaches bit 52
    exponent = 1;
    while ((fraction >> 52) == 0) {
      fraction <<= 1;
      --exponent;
    }
  } else {
    fraction |= std::uint64_t{1} << 52;
  }
  return {static_cast<std::uint16_t>(sign | (exponent - 1023 + 16383)), fraction << 11};
}

// The dialogue's values: doubles of every magnitude, each in the dialogue's call and in other
// layouts of the double's row.
TEST_F(StrRealModel, DoublesInEveryLayout) {
  Source source(20261214);
  const Call calls[] = {{6, 3, 1},  {kDefaultWidth, -1, 1}, {0, 0, 1},  {12, -1, 1},
                        {0, 15, 1}, {25, 10, 1},           {9, -1, 1}, {-1, 7, 1}};
  for (int i = 0; i < 3000; ++i) {
    const std::uint64_t exponent = 1 + source.below(2046);
    const Bits v = double_bits((source.next() & 0x800FFFFFFFFFFFFFull) | (exponent << 52));
    for (const Call& c : calls) Check(c, v);
  }
  ExpectCheckedShare(0.8);
}

// Extended values near the middle of the range and anywhere in it, in every type row: the
// scientific layout at the default width and at a narrower one, and the fixed layout.
TEST_F(StrRealModel, ExtendedValuesInEveryTypeRow) {
  Source source(5);
  for (int i = 0; i < 1500; ++i) {
    const auto exponent = static_cast<std::uint16_t>(source.below(5) == 0 ? 1 + source.below(0x7FFE)
                                                                          : 16383 - 200 + source.below(400));
    const std::uint16_t sign = source.below(2) ? 0x8000 : 0;
    const Bits v{static_cast<std::uint16_t>(sign | exponent), source.next() | (std::uint64_t{1} << 63)};
    for (int type = 0; type < 6; ++type) {
      Check({kDefaultWidth, -1, type}, v);
      Check({static_cast<std::int32_t>(source.between(-1, 24)), -1, type}, v);
      Check({static_cast<std::int32_t>(source.between(-1, 40)), static_cast<std::int32_t>(source.between(0, 25)), type}, v);
    }
  }
  ExpectCheckedShare(0.5);
}

// Short decimals (a few digits times a power of ten) rounded to the extended format: values that
// sit on or beside a decimal digit, where a fault in the last digit shows first.
TEST_F(StrRealModel, ShortDecimalsInEveryTypeRow) {
  Source source(77);
  for (int i = 0; i < 1500; ++i) {
    std::string token = source.below(2) ? "-" : "";
    const auto digits = source.between(1, 6);
    for (int d = 0; d < digits; ++d) token += static_cast<char>('0' + source.below(10));
    token += "e" + std::to_string(source.between(-27, 27));
    const std::optional<Bits> v = digits_model::val_real_value(token);
    ASSERT_TRUE(v.has_value()) << token;
    for (int type = 0; type < 6; ++type) {
      Check({kDefaultWidth, -1, type}, *v);
      Check({static_cast<std::int32_t>(source.between(-1, 24)), -1, type}, *v);
      Check({0, static_cast<std::int32_t>(source.between(0, 25)), type}, *v);
    }
  }
  ExpectCheckedShare(0.4);
}

// The extended values around each power of ten within reach of an exact decimal: the nearest one
// and its neighbours from one unit of the last place to 2^40 of them, on both sides. Here the
// integer count and the scaling pick a decade by thresholds a correction below the power; the
// margin must leave out exactly the values whose decade is in doubt.
TEST_F(StrRealModel, NeighboursOfPowersOfTen) {
  Source source(3);
  const std::uint64_t steps[] = {0, 1, 2, 3, 5, 100, 1u << 11, 1u << 12, 1u << 15, 1u << 16, 1u << 20, 1ull << 40};
  for (int k = -27; k <= 27; ++k) {
    const std::optional<Bits> power = digits_model::val_real_value("1e" + std::to_string(k));
    ASSERT_TRUE(power.has_value());
    for (const std::uint64_t step : steps) {
      for (const bool below : {true, false}) {
        Bits v = *power;
        if (below) {
          if (v.significand - step < (std::uint64_t{1} << 63)) continue;
          v.significand -= step;
        } else {
          if (v.significand + step < v.significand) continue;
          v.significand += step;
        }
        for (int type = 0; type < 6; ++type) {
          Check({kDefaultWidth, -1, type}, v);
          Check({static_cast<std::int32_t>(source.between(-1, 24)), -1, type}, v);
          Check({0, static_cast<std::int32_t>(source.between(0, 25)), type}, v);
        }
      }
    }
  }
  ExpectCheckedShare(0.3);
}

}  // namespace
}  // namespace conversions

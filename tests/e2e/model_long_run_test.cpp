// A long run of the real program against the exact model: twenty thousand radii through a pipe in
// one dialogue, every area and perimeter compared with the text the model gives for the double the
// dialogue computes (extended products with the x87's pi, each result rounded to double, done here
// with long double as the program does it). The radii are typed as decimals that val_real reads
// exactly (at most 19 digits, a power of ten within +-27), so the model knows the radius too.
// Results within the margin of a rounding boundary or a power of ten are not compared: their radii
// are left out of the run and counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>

#include "dialogue_text.h"
#include "run_cerchio.h"
#include "extended/extended.h"
#include "tests/conversions/decimal_model.h"
#include "tests/conversions/model_sweep.h"

namespace {

constexpr int kRadii = 20000;

digits_model::Bits bits_of(long double x) {
  const extended::ExtendedBits b = extended::real_bits(x);
  return {b.sign_exponent, b.significand};
}

long double from_bits(digits_model::Bits b) { return extended::real_from_bits<long double>({b.sign_exponent, b.significand}); }

// A radius of up to 17 digits with or without a point, any sign, between about 1e-5 and 1e20, so
// that areas run from zero through the fixed layout's 36 digits into the scientific layout.
std::string radius_token(digits_model::Source& source) {
  const std::int64_t digits = source.between(1, 17);
  std::string number;
  for (std::int64_t i = 0; i < digits; ++i) number += static_cast<char>('0' + source.below(10));
  std::int64_t fraction_digits = 0;
  if (source.below(2)) {
    fraction_digits = source.between(0, digits);
    number.insert(static_cast<std::size_t>(digits - fraction_digits), ".");
  }
  const std::int64_t scale = source.between(-5 - digits, 20 - digits);
  const std::int64_t exponent = scale + fraction_digits;
  if (exponent != 0) number += "e" + std::to_string(exponent);
  return (source.below(4) == 0 ? "-" : "") + number;
}

TEST(ModelLongRun, TwentyThousandRadiiPrintTheModelsDigits) {
  const long double pi = from_bits({0x4000, 0xC90FDAA22168C235});
  digits_model::Source source(20000);
  digits_model::Tally tally;
  std::string input;
  std::string expected;
  int radii = 0;
  long left_out = 0;
  while (radii < kRadii) {
    const std::string token = radius_token(source);
    const std::optional<digits_model::Bits> typed = digits_model::val_real_value(token);
    ASSERT_TRUE(typed.has_value()) << token;
    // The dialogue's arithmetic: the radius stored as a double, extended products, each result
    // stored as a double.
    volatile double radius = static_cast<double>(from_bits(*typed));
    volatile double area = static_cast<double>(static_cast<long double>(radius) * radius * pi);
    volatile double perimeter = static_cast<double>(2.0L * radius * pi);
    const auto area_text = digits_model::str_real_text(6, 3, bits_of(area), 1);
    const auto perimeter_text = digits_model::str_real_text(6, 3, bits_of(perimeter), 1);
    tally.count(area_text.verdict);
    tally.count(perimeter_text.verdict);
    if (area_text.verdict != digits_model::Verdict::text || perimeter_text.verdict != digits_model::Verdict::text) {
      ++left_out;
      continue;
    }
    ++radii;
    input += token + (radii < kRadii ? "\nS\n" : "\nN\n\n");
    expected += e2e::pass(area_text.text, perimeter_text.text) + e2e::kQuestion;
  }
  expected += e2e::kClosing;
  std::cout << "model: " << tally << "; " << left_out << " radii left out, " << radii << " run\n";

  const e2e::RunResult run = e2e::run_cerchio(e2e::In::Pipe, e2e::Out::Pipe, input);
  EXPECT_TRUE(run.exited && run.status == 0) << e2e::describe(run);
  EXPECT_EQ(run.err, "");
  if (run.out == expected) return;
  // The first difference, with the pass it falls in.
  std::size_t at = 0;
  while (at < run.out.size() && at < expected.size() && run.out[at] == expected[at]) ++at;
  const std::size_t pass_start = expected.rfind(e2e::kPrompt, at);
  const std::size_t from = pass_start == std::string::npos ? 0 : pass_start;
  ADD_FAILURE() << "output differs from byte " << at << " (of " << run.out.size() << " written, "
                << expected.size() << " expected):\n  program: "
                << e2e::escaped(run.out.substr(from, at - from + 40)) << "\n  model:   "
                << e2e::escaped(expected.substr(from, at - from + 40));
}

}  // namespace

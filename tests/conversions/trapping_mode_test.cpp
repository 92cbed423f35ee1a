// The conversions under the program's floating-point mode: invalid operation, zero-divide and
// overflow unmasked on the x87 and for SSE, the words the start-up loads. Each case runs in a child
// process.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <limits>

#include "app/runtime/fpu.h"
#include "conversions/real_text.h"
#include "tests/conversions/overflow_boundary.h"

namespace conversions {
using namespace extended;
namespace {

constexpr int kTrappedInsideConversion = 42;
constexpr int kTrappedElsewhere = 43;
constexpr int kReturnedNormally = 0;

volatile std::sig_atomic_t g_in_conversion = 0;

void on_sigfpe(int, siginfo_t* info, void*) {
  _exit(g_in_conversion != 0 && info->si_code == FPE_FLTOVF ? kTrappedInsideConversion
                                                            : kTrappedElsewhere);
}

void enter_program_mode() {
  struct sigaction action{};
  action.sa_sigaction = on_sigfpe;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, nullptr);
  const std::uint16_t control_word = app::Default8087CW;
  const std::uint32_t mxcsr = app::MXCSR;
  asm volatile("fnclex\n\tfldcw %0" : : "m"(control_word));
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

// Exits with kReturnedNormally only if the value came back and could be stored: the store is a
// waiting x87 instruction, so an overflow still pending from the conversion would trap there.
[[noreturn]] void convert_in_program_mode(const char* text) {
  const ShortString token(text);
  enter_program_mode();
  std::int32_t code = -1;
  g_in_conversion = 1;
  const long double value = val_real(token, code);
  g_in_conversion = 0;
  volatile long double stored = value;
  (void)stored;
  _exit(kReturnedNormally);
}

class ValRealTrap : public ::testing::TestWithParam<OverflowBoundary> {};

TEST_P(ValRealTrap, TrapsInsideTheConversionExactlyOnOverflow) {
  const OverflowBoundary& b = GetParam();
  EXPECT_EXIT(convert_in_program_mode(b.text.c_str()),
              ::testing::ExitedWithCode(b.overflows() ? kTrappedInsideConversion : kReturnedNormally), "");
}

INSTANTIATE_TEST_SUITE_P(Boundaries, ValRealTrap, ::testing::ValuesIn(OverflowBoundaries()));

[[noreturn]] void format_in_program_mode() {
  enter_program_mode();
  const long double values[] = {
      0.0L, -0.0L, 3.14159L, 1e36L, 9.999999999999996e40L,
      std::numeric_limits<long double>::max(), -std::numeric_limits<long double>::max(),
      std::numeric_limits<long double>::denorm_min(), std::numeric_limits<long double>::min(),
      std::numeric_limits<long double>::infinity(), std::numeric_limits<long double>::quiet_NaN(),
      std::numeric_limits<long double>::signaling_NaN()};
  const std::int32_t decimals[] = {-32767, -1, 0, 3, 15, 40};
  for (long double value : values) {
    for (std::int32_t f : decimals) {
      for (int type = 0; type <= 5; ++type) {
        g_in_conversion = 1;
        (void)str_real(kDefaultWidth, f, value, static_cast<treal_type>(type));
        g_in_conversion = 0;
      }
    }
  }
  _exit(kReturnedNormally);
}

TEST(StrRealTrap, NoValueFaultsInProgramMode) {
  EXPECT_EXIT(format_in_program_mode(), ::testing::ExitedWithCode(kReturnedNormally), "");
}

}  // namespace
}  // namespace conversions

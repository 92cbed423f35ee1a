// The software unit's trap names one exception when several are raised together: the one the
// x87 reports, by its priority (invalid, denormal, zero divide, overflow, underflow, inexact).
// A code without a row of its own (Windows raises any code a program or a driver gives) still
// ends the run, with 217 from the error severity up and 255 below it.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "app/runtime/fault_table.h"
#include "extended/fpu_fields.h"
#include "platform/exception_dispatch.h"

namespace {

using namespace extended;
using namespace platform;

struct TrapCase {
  const char* name;
  std::uint8_t raised;
  std::uint32_t code;
};

void PrintTo(const TrapCase& c, std::ostream* os) { *os << c.name; }

const TrapCase kTraps[] = {
    {"invalid", kFpuInvalid, EXCEPTION_FLT_INVALID_OPERATION},
    {"denormal", kFpuDenormal, EXCEPTION_FLT_DENORMAL_OPERAND},
    {"zero_divide", kFpuZeroDivide, EXCEPTION_FLT_DIVIDE_BY_ZERO},
    {"overflow", kFpuOverflow, EXCEPTION_FLT_OVERFLOW},
    {"underflow", kFpuUnderflow, EXCEPTION_FLT_UNDERFLOW},
    {"inexact", kFpuInexact, EXCEPTION_FLT_INEXACT_RESULT},
    {"all_of_them", kFpuAllExceptions, EXCEPTION_FLT_INVALID_OPERATION},
    {"invalid_over_zero_divide", kFpuZeroDivide | kFpuInvalid, EXCEPTION_FLT_INVALID_OPERATION},
    {"invalid_over_denormal", kFpuDenormal | kFpuInvalid, EXCEPTION_FLT_INVALID_OPERATION},
    {"denormal_over_zero_divide", kFpuZeroDivide | kFpuDenormal, EXCEPTION_FLT_DENORMAL_OPERAND},
    {"zero_divide_over_overflow", kFpuOverflow | kFpuZeroDivide, EXCEPTION_FLT_DIVIDE_BY_ZERO},
    // An overflow always comes with an inexact result, and the overflow is the one reported.
    {"overflow_over_inexact", kFpuOverflow | kFpuInexact, EXCEPTION_FLT_OVERFLOW},
    {"overflow_over_underflow", kFpuUnderflow | kFpuOverflow, EXCEPTION_FLT_OVERFLOW},
    {"underflow_over_inexact", kFpuUnderflow | kFpuInexact, EXCEPTION_FLT_UNDERFLOW},
};

class TrapPriority : public ::testing::TestWithParam<TrapCase> {};

TEST_P(TrapPriority, NamesTheExceptionTheX87Reports) {
  EXPECT_EQ(app::FloatingPointTrapCode(GetParam().raised), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Raised, TrapPriority, ::testing::ValuesIn(kTraps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnlistedCode, EndsAs217FromTheErrorSeverityUpAnd255Below) {
  struct Case {
    std::uint32_t code;
    std::uint8_t number;
  };
  // Around the severity's first code, the last code there is, and codes of the lower severities
  // (0x80000001 is a guard page's warning).
  for (const Case c : {Case{0xC0000000, 217}, Case{0xC0000001, 217}, Case{0xFFFFFFFF, 217}, Case{0xBFFFFFFF, 255},
                       Case{0x80000001, 255}, Case{0x40000015, 255}, Case{0, 255}}) {
    const app::FaultMapping mapping = app::MapExceptionCode(c.code);
    EXPECT_EQ(mapping.number, c.number) << std::hex << c.code;
    EXPECT_TRUE(mapping.reset) << std::hex << c.code;
  }
}

}  // namespace

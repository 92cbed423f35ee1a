/*
 * Translates exception codes into run-time error numbers, each with a flag that asks for a reset
 * of the floating-point unit. A software trap takes two steps: FloatingPointTrapCode reduces its
 * flag byte to one exception code, and MapExceptionCode then treats that code like a processor's.
 * The filter does its lookup inside a signal handler, so the tables are constants and the searches
 * neither lock nor allocate.
 */
#include "app/runtime/fault_table.h"

#include "extended/fpu_fields.h"
#include "platform/exception_dispatch.h"

namespace app {
namespace {

using namespace platform;

struct FaultRow {
  std::uint32_t code;
  FaultMapping mapping;
};

constexpr FaultRow kFaultTable[] = {
    {EXCEPTION_ACCESS_VIOLATION, {216, true}},
    {EXCEPTION_ILLEGAL_INSTRUCTION, {216, true}},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, {201, false}},
    {EXCEPTION_FLT_DENORMAL_OPERAND, {206, true}},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, {200, true}},
    {EXCEPTION_FLT_INEXACT_RESULT, {207, true}},
    {EXCEPTION_FLT_INVALID_OPERATION, {207, true}},
    {EXCEPTION_FLT_OVERFLOW, {205, true}},
    {EXCEPTION_FLT_STACK_CHECK, {207, true}},
    {EXCEPTION_FLT_UNDERFLOW, {206, true}},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, {200, true}},
    {EXCEPTION_INT_OVERFLOW, {215, false}},
    {EXCEPTION_PRIV_INSTRUCTION, {218, false}},
    {EXCEPTION_STACK_OVERFLOW, {202, false}},
    {CONTROL_C_EXIT, {217, true}},
};

// Codes without a row of their own: those of the error severity (both top bits set), and all others.
constexpr std::uint32_t kErrorSeverity = 0xC0000000;
constexpr FaultMapping kOtherError{217, true};
constexpr FaultMapping kOtherCode{255, true};

// The x87's priority among exceptions raised together, highest first.
struct TrapRow {
  std::uint8_t flag;
  std::uint32_t code;
};
// The search returns the first row that matches, so the order decides: overflow raised together
// with inexact gives the overflow code, hence error 205 and not 207.
constexpr TrapRow kTrapPriority[] = {
    {extended::kFpuInvalid, EXCEPTION_FLT_INVALID_OPERATION},
    {extended::kFpuDenormal, EXCEPTION_FLT_DENORMAL_OPERAND},
    {extended::kFpuZeroDivide, EXCEPTION_FLT_DIVIDE_BY_ZERO},
    {extended::kFpuOverflow, EXCEPTION_FLT_OVERFLOW},
    {extended::kFpuUnderflow, EXCEPTION_FLT_UNDERFLOW},
    {extended::kFpuInexact, EXCEPTION_FLT_INEXACT_RESULT},
};

}  // namespace

FaultMapping MapExceptionCode(std::uint32_t code) {
  for (const FaultRow& row : kFaultTable) {
    if (row.code == code) return row.mapping;
  }
  // Reached only without a matching row: an unlisted 0xC0001234 gives 217, an unlisted code below
  // 0xC0000000 gives 255.
  return code >= kErrorSeverity ? kOtherError : kOtherCode;
}

std::uint32_t FloatingPointTrapCode(std::uint8_t exceptions) {
  for (const TrapRow& row : kTrapPriority) {
    if ((exceptions & row.flag) != 0) return row.code;
  }
  // With none of the six flags set the result is still a code that has a row, and it maps to 207.
  return EXCEPTION_FLT_INEXACT_RESULT;
}

}  // namespace app

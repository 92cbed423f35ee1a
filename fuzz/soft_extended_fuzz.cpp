// The software extended type against the x87 on arbitrary operand bits: every operation must give
// the same bits and the same exception flags as the hardware with every exception masked.
#include <cstdint>
#include <cstring>

#include "check.h"
#include "tests/extended/operation_check.h"

// Input: one byte choosing the operation, then each operand as the processor stores it (eight
// bytes of significand, two of sign and exponent, little-endian). Missing bytes count as zeros.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return -1;
  std::uint8_t bytes[21] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  const auto op = static_cast<soft_check::Op>(bytes[0] % static_cast<std::uint8_t>(soft_check::Op::count));
  soft_check::Operands in{};
  std::memcpy(&in.a_significand, bytes + 1, 8);
  std::memcpy(&in.a_sign_exponent, bytes + 9, 2);
  std::memcpy(&in.b_significand, bytes + 11, 8);
  std::memcpy(&in.b_sign_exponent, bytes + 19, 2);

  soft_check::mask_x87_exceptions();
  const soft_check::Outcome x87 = soft_check::on_x87(op, in);
  const soft_check::Outcome soft = soft_check::in_software(op, in);
  FUZZ_CHECK(x87 == soft, "%s", soft_check::describe(op, in, x87, soft).c_str());
  return 0;
}

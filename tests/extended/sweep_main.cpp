// Runs many random operations through the x87 and the software type and counts the differences:
// `soft_extended_sweep [operations] [seed]`. Prints the first few differences in full; the exit
// status is 1 if there was any.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "tests/extended/operand_source.h"
#include "tests/extended/operation_check.h"

int main(int argc, char** argv) {
  const std::uint64_t total = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100000000ull;
  const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  soft_check::mask_x87_exceptions();
  soft_check::OperandSource source(seed);
  std::uint64_t per_op[static_cast<int>(soft_check::Op::count)] = {};
  std::uint64_t raised[6] = {};  // how often the x87 raised each flag: the sweep's reach
  std::uint64_t differences = 0;
  for (std::uint64_t i = 0; i < total; ++i) {
    const soft_check::Op op = source.op();
    const soft_check::Operands in = source.operands(op);
    ++per_op[static_cast<int>(op)];
    const soft_check::Outcome x87 = soft_check::on_x87(op, in);
    const soft_check::Outcome soft = soft_check::in_software(op, in);
    for (int bit = 0; bit < 6; ++bit) raised[bit] += (x87.flags >> bit) & 1;
    if (!(x87 == soft)) {
      if (++differences <= 10) std::printf("%s\n", soft_check::describe(op, in, x87, soft).c_str());
    }
  }
  for (int op = 0; op < static_cast<int>(soft_check::Op::count); ++op) {
    std::printf("%-18s %" PRIu64 "\n", soft_check::name(static_cast<soft_check::Op>(op)), per_op[op]);
  }
  const char* const flag_names[6] = {"invalid", "denormal", "zero divide", "overflow", "underflow", "inexact"};
  for (int bit = 0; bit < 6; ++bit) std::printf("raised %-11s %" PRIu64 "\n", flag_names[bit], raised[bit]);
  std::printf("seed %" PRIu64 ": %" PRIu64 " operations, %" PRIu64 " differences\n", seed, total, differences);
  return differences == 0 ? 0 : 1;
}

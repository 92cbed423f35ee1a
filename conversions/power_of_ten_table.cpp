#include "conversions/power_of_ten_table.h"

namespace conversions {

namespace {
// A function, not a constant: a constant would carry the whole table again in the debug information.
constexpr PowerOfTenTable TheChain() {
#if CERCHIO_HAS_SOFT_EXTENDED
  return SoftExtendedChain();
#else
  return LongDoubleChain();
#endif
}
}  // namespace

// Worked out while compiling: the program carries the products, never the chain.
constinit const PowerOfTenTable kPowersOfTen = TheChain();

#if CERCHIO_HAS_X87
constinit const LongDoublePowers kLongDoublePowers = LongDoublePowerValues(TheChain());
#endif

}  // namespace conversions

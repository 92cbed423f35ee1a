#include "conversions/power_of_ten_table.h"

namespace conversions {

// Worked out while compiling: the program carries the products, never the chain.
#if CERCHIO_HAS_SOFT_EXTENDED
constinit const PowerOfTenTable kPowersOfTen = SoftExtendedChain();
#else
constinit const PowerOfTenTable kPowersOfTen = LongDoubleChain();
#endif

#if CERCHIO_HAS_X87
constinit const LongDoublePowers kLongDoublePowers = LongDoublePowerValues();
#endif

}  // namespace conversions

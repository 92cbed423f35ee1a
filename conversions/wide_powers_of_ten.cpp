#include "conversions/wide_powers_of_ten.h"

#if CERCHIO_EXACT_DIGITS
namespace conversions::wide_powers {

// Worked out while compiling.
constinit const WidePowerTable kWidePowers = MakeWidePowers();

}  // namespace conversions::wide_powers
#endif

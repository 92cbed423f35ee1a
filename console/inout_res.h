// The I/O result that every channel operation records its failure in, and the two routines that
// set and take it outside the operations.
#pragma once

#include <cstdint>

namespace console {

// 0 for success; operations do nothing while it is nonzero.
extern std::uint16_t InOutRes;

// Turns the platform's last error into InOutRes and clears the last error.
void Errno2InOutRes();

// Gives InOutRes and clears it.
std::uint16_t IOResult();

}  // namespace console

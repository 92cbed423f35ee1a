// Heap allocations made by this benchmark process, counted by replacing the global operator new
// and the C library's malloc family: a conversion that allocates shows up whichever way it does.
#pragma once

#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

}  // namespace bench

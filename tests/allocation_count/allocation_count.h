// Heap allocations made by this process, counted on every call of the global operator new and of
// the C library's malloc, calloc and realloc: code that allocates shows up whichever way it does.
// Linking this library is what installs the counting.
#pragma once

#include <cstdint>

namespace heap {

std::uint64_t AllocationCount();

}  // namespace heap

// The answer of platform/line_table.h from the DWARF tables of a file held in memory, for the
// systems that read their program's file with this reader.
#pragma once

#include <cstdint>

#include "platform/dwarf/bytes.h"
#include "platform/line_table.h"

namespace platform::dwarf {

// `file` is the whole file whose first byte the system mapped at `base`; `address` is an address
// of the running program inside it. False when the file has no usable tables.
bool ReadFileTables(Bytes file, std::uintptr_t base, const void* address, LineInfo& info);

}  // namespace platform::dwarf

// The lookup of platform/line_table.h in a file named by the caller: what GetLineInfo does once
// it knows which file holds the address. Each system reads the file its own way; apart so that a
// test can point it at any file.
#pragma once

#include <cstdint>

#include "platform/line_table.h"

namespace platform {

// The lookup in the file at `path` whose first byte is mapped at `base`, without the memory of
// earlier failures.
bool ReadLineInfo(const char* path, std::uintptr_t base, const void* address, LineInfo& info);

}  // namespace platform

// Where the program reads its own line tables with the DWARF reader, each system maps the file its
// own way; the lookup over the mapped bytes (platform/mapped_line_table.cpp) is the same everywhere.
#pragma once

#include "dwarf/bytes.h"

namespace platform {

// Maps the file at `path` read-only for one lookup. What it opens, even when it fails part way,
// stays open until CloseLineTable (platform/line_table.h).
bool MapFile(const char* path, dwarf::Bytes& bytes);

}  // namespace platform

// Where the program reads its own line tables with the DWARF reader, each system maps the file its
// own way (platform/linux/mapped_file.cpp, platform/windows/mapped_file.cpp); the lookup over the
// mapped bytes (platform/line_table_file.cpp) is the same everywhere.
#pragma once

#include "dwarf/bytes.h"

namespace platform {

// Maps the file at `path` read-only for one lookup. What it opens, even when it fails part way,
// stays open until UnmapFile.
bool MapFile(const char* path, dwarf::Bytes& bytes);

// Unmaps and closes what MapFile left open; nothing when it left nothing.
void UnmapFile();

}  // namespace platform

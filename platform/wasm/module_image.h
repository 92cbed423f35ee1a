// The module's own bytes as the start-up recorded them (platform/wasm/module.cpp); empty when the
// embedder could not give them.
#pragma once

#include <cstdint>
#include <string_view>

#include "dwarf/bytes.h"

namespace platform {

dwarf::Bytes ModuleImage();

// The positions (offsets in the module's file, as the embedder names code) from the first byte of
// the body of the function the module exports as `name` to one past its last; false when there is
// none. Read once at the start.
bool ExportedCodeBounds(std::string_view name, std::uintptr_t& start, std::uintptr_t& end);

}  // namespace platform

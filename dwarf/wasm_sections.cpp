// The WebAssembly module: the magic "\0asm" and version 1, then sections, each an id byte and its
// size as an unsigned LEB128. Custom sections (id 0) begin with their name, a LEB128 length and
// the bytes; the DWARF tables are custom sections named as in ELF. The tables' code addresses are
// offsets from the start of the code section's contents (id 10), which the module is run from.
#include "dwarf/sections.h"

namespace dwarf {

namespace {

constexpr std::uint8_t kCustomSection = 0;
constexpr std::uint8_t kImportSection = 2;
constexpr std::uint8_t kExportSection = 7;
constexpr std::uint8_t kCodeSection = 10;
constexpr std::uint8_t kFunctionKind = 0;
constexpr std::uint8_t kTableKind = 1;
constexpr std::uint8_t kMemoryKind = 2;
constexpr std::uint8_t kGlobalKind = 3;

std::string_view Name(Cursor& cursor) {
  const Bytes text = cursor.take(cursor.uleb());
  return {reinterpret_cast<const char*>(text.data), text.size};
}

// Passes over what an import brings after its kind byte.
void SkipImportDescription(std::uint8_t kind, Cursor& cursor) {
  switch (kind) {
    case kFunctionKind: cursor.uleb(); break;  // type index
    case kTableKind: cursor.u8(); [[fallthrough]];  // element type, then limits
    case kMemoryKind: {
      const std::uint8_t flags = cursor.u8();
      cursor.uleb();
      if (flags & 1) cursor.uleb();
      break;
    }
    case kGlobalKind: cursor.u8(); cursor.u8(); break;  // value type, mutability
    default: cursor.fail();
  }
}

// Calls `each(id, contents, offset of the contents in the file)` for every section; false when the
// module's layout does not hold together.
template <typename Each>
bool ForEachSection(Bytes file, Each each) {
  Cursor cursor(file);
  if (cursor.u32() != 0x6D736100 || cursor.u32() != 1) return false;  // "\0asm", version 1
  while (!cursor.at_end()) {
    const std::uint8_t id = cursor.u8();
    const std::uint64_t size = cursor.uleb();
    const std::size_t start = cursor.offset();
    const Bytes contents = cursor.take(size);
    if (cursor.broken()) return false;
    each(id, contents, start);
  }
  return !cursor.broken();
}

}  // namespace

bool IsWasmModule(Bytes file) {
  return file.size >= 8 && file.data[0] == 0 && file.data[1] == 'a' && file.data[2] == 's' && file.data[3] == 'm';
}

bool FindWasmSections(Bytes file, DebugSections& sections) {
  return ForEachSection(file, [&](std::uint8_t id, Bytes contents, std::size_t) {
    if (id != kCustomSection) return;
    Cursor cursor(contents);
    const std::string_view name = Name(cursor);
    if (!cursor.broken()) KeepSection(name, contents.sub(cursor.offset()), sections);
  });
}

bool FindWasmCode(Bytes file, std::uint64_t& start, std::uint64_t& size) {
  bool found = false;
  const bool whole = ForEachSection(file, [&](std::uint8_t id, Bytes contents, std::size_t offset) {
    if (id != kCodeSection || found) return;
    start = offset;
    size = contents.size;
    found = true;
  });
  return whole && found;
}

bool FindWasmExportedBody(Bytes file, std::string_view name, std::uint64_t& start, std::uint64_t& end) {
  std::uint64_t imported = 0, index = UINT64_MAX;
  bool found = false, broken = false;
  const bool whole = ForEachSection(file, [&](std::uint8_t id, Bytes contents, std::size_t offset) {
    Cursor cursor(contents);
    if (id == kImportSection) {
      for (std::uint64_t n = cursor.uleb(); n > 0 && !cursor.broken(); --n) {
        Name(cursor);
        Name(cursor);
        const std::uint8_t kind = cursor.u8();
        if (kind == kFunctionKind) ++imported;
        SkipImportDescription(kind, cursor);
      }
    } else if (id == kExportSection) {
      for (std::uint64_t n = cursor.uleb(); n > 0 && !cursor.broken(); --n) {
        const std::string_view export_name = Name(cursor);
        const std::uint8_t kind = cursor.u8();
        const std::uint64_t item = cursor.uleb();
        if (kind == kFunctionKind && export_name == name) index = item;
      }
    } else if (id == kCodeSection && index != UINT64_MAX && index >= imported) {
      // Each body is its size and its bytes; the import and export sections come before this one.
      const std::uint64_t body = index - imported;
      Cursor& bodies = cursor;
      const std::uint64_t count = bodies.uleb();
      if (body >= count) return;
      for (std::uint64_t i = 0; i < body; ++i) bodies.take(bodies.uleb());
      const std::uint64_t size = bodies.uleb();
      start = offset + bodies.offset();
      end = start + size;
      found = !bodies.broken() && bodies.left() >= size;
    }
    if (cursor.broken()) broken = true;
  });
  return whole && !broken && found;
}

}  // namespace dwarf

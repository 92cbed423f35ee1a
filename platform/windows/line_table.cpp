// Source positions from the program's own executable file, read with the DWARF reader: no DWARF
// library exists for this system. The file is opened read-only and shared, mapped for the length
// of one lookup and closed again.
#include "platform/line_table.h"

#include "platform/dwarf/lookup.h"
#include "platform/module.h"
#include "platform/windows/win32.h"

namespace platform {

namespace {

// What a lookup holds open; a fault that cuts it short leaves it for CloseLineTable.
HANDLE open_file = INVALID_HANDLE_VALUE;
HANDLE open_mapping = nullptr;
const void* open_view = nullptr;

// Set once the file turned out to have no usable table: a report must not keep paying for that.
bool table_unusable = false;

bool MapFile(const char* path, dwarf::Bytes& bytes) {
  open_file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (open_file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(open_file, &size) || size.QuadPart <= 0 ||
      static_cast<unsigned long long>(size.QuadPart) > SIZE_MAX) {
    return false;
  }
  open_mapping = CreateFileMappingA(open_file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (open_mapping == nullptr) return false;
  open_view = MapViewOfFile(open_mapping, FILE_MAP_READ, 0, 0, 0);
  if (open_view == nullptr) return false;
  bytes = dwarf::Bytes{static_cast<const std::uint8_t*>(open_view), static_cast<std::size_t>(size.QuadPart)};
  return true;
}

}  // namespace

void CloseLineTable() {
  if (open_view != nullptr) UnmapViewOfFile(open_view);
  open_view = nullptr;
  if (open_mapping != nullptr) ::CloseHandle(open_mapping);
  open_mapping = nullptr;
  if (open_file != INVALID_HANDLE_VALUE) ::CloseHandle(open_file);
  open_file = INVALID_HANDLE_VALUE;
}

namespace {

void Fill(SourceRow& out, const dwarf::TableRow& row, std::uintptr_t base, std::uint64_t link_base) {
  if (!row.found) return;
  out.start = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(row.start - link_base) + base);
  out.source.assign(row.source());
  out.line = row.line;
}

// The lookup in the file at `path` whose first byte is mapped at `base`.
bool ReadLineInfo(const char* path, std::uintptr_t base, const void* address, LineInfo& info) {
  info = LineInfo{};
  CloseLineTable();
  if (path == nullptr || *path == '\0') return false;
  dwarf::Bytes file;
  dwarf::DebugSections sections;
  dwarf::TablePosition position;
  bool usable = MapFile(path, file) && dwarf::FindDebugSections(file, sections);
  if (usable) {
    const std::uint64_t pc = reinterpret_cast<std::uintptr_t>(address) - base + sections.link_base;
    usable = dwarf::ReadTablePosition(sections, pc, position);
  }
  if (usable) {
    info.routine.assign(position.routine);
    Fill(info.row, position.row, base, sections.link_base);
    Fill(info.previous, position.previous, base, sections.link_base);
  }
  CloseLineTable();
  return usable;
}

}  // namespace

bool GetLineInfo(const void* address, LineInfo& info) {
  info = LineInfo{};
  if (table_unusable) return false;
  LoadedModule module{};
  if (!FindLoadedModule(address, module)) return false;
  if (!ReadLineInfo(module.path, module.base, address, info)) {
    table_unusable = true;
    return false;
  }
  return true;
}

}  // namespace platform

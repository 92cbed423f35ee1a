// Source positions from the program's own executable file, read with the DWARF reader: no DWARF
// library exists for this system. The file is opened read-only and shared, mapped for the length
// of one lookup and closed again.
#include "platform/mapped_file.h"

#include "platform/windows/win32.h"

namespace platform {

namespace {

// What a lookup holds open; a fault that cuts it short leaves it for UnmapFile.
HANDLE open_file = INVALID_HANDLE_VALUE;
HANDLE open_mapping = nullptr;
const void* open_view = nullptr;

}  // namespace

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

void UnmapFile() {
  if (open_view != nullptr) UnmapViewOfFile(open_view);
  open_view = nullptr;
  if (open_mapping != nullptr) ::CloseHandle(open_mapping);
  open_mapping = nullptr;
  if (open_file != INVALID_HANDLE_VALUE) ::CloseHandle(open_file);
  open_file = INVALID_HANDLE_VALUE;
}

}  // namespace platform

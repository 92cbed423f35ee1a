// The standard handles and their byte streams through the Win32 calls themselves: the error
// numbers the channels see are the system's own.
#include "platform/handles.h"

#include "platform/windows/win32.h"

namespace platform {

using windows::FromHandle;
using windows::ToHandle;

Handle GetStdHandle(std::int32_t which) { return FromHandle(::GetStdHandle(static_cast<DWORD>(which))); }

std::uint32_t GetFileType(Handle handle) { return ::GetFileType(ToHandle(handle)); }

bool ReadFile(Handle handle, void* buffer, std::uint32_t size, std::uint32_t& got) {
  DWORD count = 0;
  const BOOL ok = ::ReadFile(ToHandle(handle), buffer, size, &count, nullptr);
  got = ok ? count : 0;
  return ok != FALSE;
}

// A call may take fewer bytes than it was given and still succeed (a pipe whose reader takes them
// piecemeal, a console that splits long text): the rest goes in further calls.
bool WriteFile(Handle handle, const void* buffer, std::uint32_t size, std::uint32_t& written) {
  const char* bytes = static_cast<const char*>(buffer);
  written = 0;
  while (written < size) {
    DWORD count = 0;
    if (::WriteFile(ToHandle(handle), bytes + written, size - written, &count, nullptr) == FALSE) return false;
    if (count == 0) {
      // Success without progress would loop for ever; it can only mean there is no room.
      ::SetLastError(ERROR_DISK_FULL);
      return false;
    }
    written += count;
  }
  return true;
}

bool CloseHandle(Handle handle) { return ::CloseHandle(ToHandle(handle)) != FALSE; }

std::uint32_t GetLastError() { return ::GetLastError(); }

void SetLastError(std::uint32_t error) { ::SetLastError(error); }

}  // namespace platform

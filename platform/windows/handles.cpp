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

// One call: the count written is what the channel compares with what was pending.
bool WriteFile(Handle handle, const void* buffer, std::uint32_t size, std::uint32_t& written) {
  DWORD count = 0;
  const BOOL ok = ::WriteFile(ToHandle(handle), buffer, size, &count, nullptr);
  written = count;
  return ok != FALSE;
}

bool CloseHandle(Handle handle) { return ::CloseHandle(ToHandle(handle)) != FALSE; }

std::uint32_t GetLastError() { return ::GetLastError(); }

void SetLastError(std::uint32_t error) { ::SetLastError(error); }

}  // namespace platform

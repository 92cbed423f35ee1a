// Standard handles under WebAssembly: descriptors 0, 1 and 2 of the embedder, which reads and
// writes them (the process's own under Node.js, the page's terminal in a browser) and gives its
// failures as the console platform's error numbers.
#include "platform/handles.h"
#include "platform/typed_line.h"

#include "platform/wasm/embedder.h"

namespace platform {
namespace {

std::uint32_t last_error = 0;

}  // namespace

Handle GetStdHandle(std::int32_t which) {
  switch (which) {
    case STD_INPUT_HANDLE:
      return 0;
    case STD_OUTPUT_HANDLE:
      return 1;
    case STD_ERROR_HANDLE:
      return 2;
    default:
      last_error = ERROR_INVALID_PARAMETER;
      return -1;
  }
}

std::uint32_t GetFileType(Handle handle) { return cerchio_host_file_type(handle); }

bool ReadFile(Handle handle, void* buffer, std::uint32_t size, std::uint32_t& got) {
  got = 0;
  const std::int32_t n = cerchio_host_read(handle, buffer, size);
  if (n < 0) {
    last_error = static_cast<std::uint32_t>(-n);
    return false;
  }
  got = static_cast<std::uint32_t>(n);
  // The embedder's terminal (Node.js's, or the page's console) is the only character device a
  // line can be typed on.
  EndTypedLineWithCrLf([handle] { return cerchio_host_file_type(handle) == FILE_TYPE_CHAR; },
                       static_cast<char*>(buffer), size, got);
  return true;
}

bool WriteFile(Handle handle, const void* buffer, std::uint32_t size, std::uint32_t& written) {
  written = 0;
  const std::uint32_t error = cerchio_host_write(handle, buffer, size, &written);
  if (error != 0) last_error = error;
  return error == 0;
}

bool CloseHandle(Handle handle) {
  const std::uint32_t error = cerchio_host_close(handle);
  if (error != 0) last_error = error;
  return error == 0;
}

std::uint32_t GetLastError() { return last_error; }
void SetLastError(std::uint32_t error) { last_error = error; }

}  // namespace platform

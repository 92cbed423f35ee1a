#include "platform/handles.h"
#include "platform/typed_line.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::uint32_t last_error = 0;

enum class Direction { reading, writing };

// The channels and the run-time error numbers were laid out for Windows' error numbers, so errno
// is translated here once and nothing above sees an errno value.
std::uint32_t FromErrno(int err, Direction direction) {
  switch (err) {
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case EPIPE:
      // A pipe whose writer has gone is end of input for a reader; a pipe whose reader has gone
      // is a failed write.
      return direction == Direction::reading ? ERROR_BROKEN_PIPE : ERROR_NO_DATA;
    case EIO:
      return direction == Direction::reading ? ERROR_READ_FAULT : ERROR_WRITE_FAULT;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    default:
      return ERROR_GEN_FAILURE;
  }
}

}  // namespace

Handle GetStdHandle(std::int32_t which) {
  switch (which) {
    case STD_INPUT_HANDLE:
      return STDIN_FILENO;
    case STD_OUTPUT_HANDLE:
      return STDOUT_FILENO;
    case STD_ERROR_HANDLE:
      return STDERR_FILENO;
    default:
      last_error = ERROR_INVALID_PARAMETER;
      return -1;
  }
}

std::uint32_t GetFileType(Handle handle) {
  struct stat st {};
  if (fstat(handle, &st) != 0) {
    last_error = FromErrno(errno, Direction::reading);
    return FILE_TYPE_UNKNOWN;
  }
  if (S_ISCHR(st.st_mode)) return FILE_TYPE_CHAR;
  if (S_ISREG(st.st_mode)) return FILE_TYPE_DISK;
  if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return FILE_TYPE_PIPE;
  return FILE_TYPE_UNKNOWN;
}

bool ReadFile(Handle handle, void* buffer, std::uint32_t size, std::uint32_t& got) {
  got = 0;
  for (;;) {
    const ssize_t n = read(handle, buffer, size);
    if (n >= 0) {
      got = static_cast<std::uint32_t>(n);
      EndTypedLineWithCrLf([handle] { return isatty(handle) == 1; }, static_cast<char*>(buffer), size, got);
      return true;
    }
    if (errno != EINTR) {
      last_error = FromErrno(errno, Direction::reading);
      return false;
    }
  }
}

bool WriteFile(Handle handle, const void* buffer, std::uint32_t size, std::uint32_t& written) {
  const char* bytes = static_cast<const char*>(buffer);
  written = 0;
  while (written < size) {
    const ssize_t n = write(handle, bytes + written, size - written);
    if (n > 0) {
      written += static_cast<std::uint32_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // A write that makes no progress without an error would loop for ever; treat it as a
      // full device, which is what it means for the regular files it can happen on.
      last_error = n < 0 ? FromErrno(errno, Direction::writing) : ERROR_DISK_FULL;
      return false;
    }
  }
  return true;
}

bool CloseHandle(Handle handle) {
  // No retry on EINTR: Linux releases the descriptor even then, and a retry could close a
  // descriptor another part of the process has just been given.
  if (close(handle) != 0) {
    last_error = FromErrno(errno, Direction::writing);
    return false;
  }
  return true;
}

std::uint32_t GetLastError() { return last_error; }

void SetLastError(std::uint32_t error) { last_error = error; }

}  // namespace platform

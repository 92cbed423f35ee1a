// Standard handles and their byte streams, shaped after the Windows console calls the channels
// were designed around: on Windows a handle is the system's own, on Linux a file descriptor.
#pragma once

#include <cstdint>

namespace platform {

using Handle = std::int32_t;

inline constexpr std::int32_t STD_INPUT_HANDLE = -10;
inline constexpr std::int32_t STD_OUTPUT_HANDLE = -11;
inline constexpr std::int32_t STD_ERROR_HANDLE = -12;

inline constexpr std::uint32_t FILE_TYPE_UNKNOWN = 0;
inline constexpr std::uint32_t FILE_TYPE_DISK = 1;
inline constexpr std::uint32_t FILE_TYPE_CHAR = 2;
inline constexpr std::uint32_t FILE_TYPE_PIPE = 3;

// Error numbers the channels see from GetLastError: Windows' own numbering, on every system.
inline constexpr std::uint32_t ERROR_INVALID_HANDLE = 6;
inline constexpr std::uint32_t ERROR_ACCESS_DENIED = 5;
inline constexpr std::uint32_t ERROR_WRITE_FAULT = 29;
inline constexpr std::uint32_t ERROR_READ_FAULT = 30;
inline constexpr std::uint32_t ERROR_GEN_FAILURE = 31;
inline constexpr std::uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr std::uint32_t ERROR_BROKEN_PIPE = 109;
inline constexpr std::uint32_t ERROR_DISK_FULL = 112;
inline constexpr std::uint32_t ERROR_NO_DATA = 232;

// The descriptor for -10, -11 or -12 (0, 1, 2), returned even when it is closed.
Handle GetStdHandle(std::int32_t which);

// FILE_TYPE_CHAR for a character device (a terminal, /dev/null, /dev/full), FILE_TYPE_DISK for a
// regular file, FILE_TYPE_PIPE for a pipe or socket, FILE_TYPE_UNKNOWN otherwise or on failure.
std::uint32_t GetFileType(Handle handle);

// One read of at most `size` bytes. True with `got` = 0 is end of input. On failure `got` is 0 and
// GetLastError tells why.
bool ReadFile(Handle handle, void* buffer, std::uint32_t size, std::uint32_t& got);

// Writes all `size` bytes or fails: partial writes and interruptions are retried here. On failure
// `written` holds what did get out and GetLastError tells why.
bool WriteFile(Handle handle, const void* buffer, std::uint32_t size, std::uint32_t& written);

// Releases the descriptor; false with GetLastError set when the system refuses.
bool CloseHandle(Handle handle);

std::uint32_t GetLastError();
void SetLastError(std::uint32_t error);

}  // namespace platform

/*
 * Answers the handle calls from one global record, which a test scripts beforehand and inspects
 * afterwards. A read or write takes the front step of its queue, and a failing one leaves its
 * error for GetLastError. Each read lifts the previous read's poison before it copies.
 */
#include "tests/fake_platform/fake_platform.h"

#include <cstddef>
#include <cstring>
#include <stdexcept>

#include "platform/linux/address_sanitizer.h"
#ifdef CERCHIO_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace fake {

Platform state;

namespace {

// Kept outside state, so assigning a fresh Platform does not lift the poison.
char* guarded = nullptr;
std::size_t guarded_size = 0;

void Guard(char* from, std::size_t size) {
  if (!state.guard_undelivered || size == 0) return;
#ifdef CERCHIO_ASAN
  ASAN_POISON_MEMORY_REGION(from, size);
#endif
  guarded = from;
  guarded_size = size;
}

}  // namespace

void Unguard() {
#ifdef CERCHIO_ASAN
  if (guarded != nullptr) ASAN_UNPOISON_MEMORY_REGION(guarded, guarded_size);
#endif
  guarded = nullptr;
  guarded_size = 0;
}

}  // namespace fake

namespace platform {

// The numbers run downward: -11 gives -10 - -11 = 1, the second entry. Only -10 to -12 stay inside
// the array.
Handle GetStdHandle(std::int32_t which) { return fake::state.std_handles[STD_INPUT_HANDLE - which]; }

std::uint32_t GetFileType(Handle handle) {
  fake::state.file_type_queries.push_back(handle);
  const auto it = fake::state.file_types.find(handle);
  return it == fake::state.file_types.end() ? FILE_TYPE_PIPE : it->second;
}

bool ReadFile(Handle, void* buffer, std::uint32_t size, std::uint32_t& got) {
  ++fake::state.read_calls;
  fake::Unguard();
  got = 0;
  // With no step queued this default stands: no bytes, no error, so the call succeeds with got 0.
  fake::Read step;
  if (!fake::state.reads.empty()) {
    step = fake::state.reads.front();
    fake::state.reads.pop_front();
  }
  if (step.error == 0) {
    if (step.bytes.size() > size) throw std::logic_error("scripted read larger than the buffer");
    std::memcpy(buffer, step.bytes.data(), step.bytes.size());
    got = static_cast<std::uint32_t>(step.bytes.size());
  } else {
    fake::state.last_error = step.error;
  }
  // After 3 bytes into a buffer of 8 the last 5 are guarded; after a failure, all 8.
  fake::Guard(static_cast<char*>(buffer) + got, size - got);
  return step.error == 0;
}

bool WriteFile(Handle, const void* buffer, std::uint32_t size, std::uint32_t& written) {
  fake::state.written.emplace_back(static_cast<const char*>(buffer), size);
  written = size;
  if (fake::state.writes.empty()) return true;
  const fake::Write step = fake::state.writes.front();
  fake::state.writes.pop_front();
  // Of 10 bytes offered, accepting 4 fails with written 4; accepting 10 or more succeeds and the
  // step's error goes unused.
  if (step.accepted >= size) return true;
  written = step.accepted;
  fake::state.last_error = step.error;
  return false;
}

bool CloseHandle(Handle handle) {
  fake::state.closed.push_back(handle);
  return true;
}

std::uint32_t GetLastError() { return fake::state.last_error; }

void SetLastError(std::uint32_t error) { fake::state.last_error = error; }

}  // namespace platform

/*
 * Stands in for the platform calls beneath a channel, fed from one set of globals. Start loads the
 * stream and script and rewinds both positions; each ReadFile then uses up one step and moves
 * along the stream. Finish has to follow with the same buffer, since the last refill may leave
 * part of it poisoned.
 */
#include "scripted_input.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/handles.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCRIPTED_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SCRIPTED_ASAN 1
#endif
#ifdef SCRIPTED_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace scripted {
namespace {

std::string stream_bytes;
std::size_t taken = 0;
std::vector<Step> steps;
std::size_t next_step = 0;
std::uint32_t last_error = 0;

void Poison(void* p, std::size_t n) {
#ifdef SCRIPTED_ASAN
  ASAN_POISON_MEMORY_REGION(p, n);
#else
  (void)p, (void)n;
#endif
}

void Unpoison(void* p, std::size_t n) {
#ifdef SCRIPTED_ASAN
  ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
  (void)p, (void)n;
#endif
}

}  // namespace

void Start(std::string stream, std::vector<Step> script) {
  stream_bytes = std::move(stream);
  taken = 0;
  steps = std::move(script);
  next_step = 0;
  last_error = 0;
}

void Finish(void* buffer, std::size_t size) { Unpoison(buffer, size); }

}  // namespace scripted

namespace platform {

using scripted::Step;

Handle GetStdHandle(std::int32_t which) { return STD_INPUT_HANDLE - which; }

std::uint32_t GetFileType(Handle) { return FILE_TYPE_PIPE; }

bool ReadFile(Handle, void* buffer, std::uint32_t size, std::uint32_t& got) {
  // The previous refill may have poisoned the tail of this buffer, and the memcpy below would then
  // be reported itself.
  scripted::Unpoison(buffer, size);
  got = 0;
  Step step{Step::Bytes, size, 0};
  if (scripted::next_step < scripted::steps.size()) step = scripted::steps[scripted::next_step++];
  bool ok = true;
  // A failure or an End takes nothing from the stream, so the next Bytes step goes on where the
  // last one stopped.
  if (step.kind == Step::Fail) {
    scripted::last_error = step.error;
    ok = false;
  } else if (step.kind == Step::Bytes) {
    const std::size_t left = scripted::stream_bytes.size() - scripted::taken;
    // With a count of 300, a size of 256 and 40 bytes left, 40 arrive; with none left, got stays 0
    // and the call still succeeds, which is the end of input.
    got = static_cast<std::uint32_t>(std::min<std::size_t>({step.count, size, left}));
    std::memcpy(buffer, scripted::stream_bytes.data() + scripted::taken, got);
    scripted::taken += got;
  }
  scripted::Poison(static_cast<char*>(buffer) + got, size - got);
  return ok;
}

bool WriteFile(Handle, const void*, std::uint32_t size, std::uint32_t& written) {
  written = size;
  return true;
}

bool CloseHandle(Handle) { return true; }

std::uint32_t GetLastError() { return scripted::last_error; }

void SetLastError(std::uint32_t error) { scripted::last_error = error; }

}  // namespace platform

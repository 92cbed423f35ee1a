// WebAssembly delivers no fault to the module: a trap ends the module's call and reaches the
// embedder as an exception, which enters the stop itself (platform/wasm/embedder.js). The filter
// is kept so that registering and removing it behave as elsewhere; nothing dispatches to it.
#include "platform/exception_dispatch.h"

#include <cstring>

namespace platform {
namespace {

TOP_LEVEL_EXCEPTION_FILTER current_filter = nullptr;

// The module's memory: every byte below its size can be read and written.
bool Within(std::uintptr_t address, std::size_t size) {
  const std::uintptr_t end = __builtin_wasm_memory_size(0) * std::uintptr_t{65536};
  return address <= end && size <= end - address;
}

}  // namespace

TOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(TOP_LEVEL_EXCEPTION_FILTER filter) {
  TOP_LEVEL_EXCEPTION_FILTER previous = current_filter;
  current_filter = filter;
  return previous;
}

ThreadId GetCurrentThreadId() { return 1; }

bool ReadProcessMemory(std::uintptr_t address, void* buffer, std::size_t size) {
  if (!Within(address, size)) return false;
  std::memcpy(buffer, reinterpret_cast<const void*>(address), size);
  return true;
}

bool WriteProcessMemory(std::uintptr_t address, const void* buffer, std::size_t size) {
  if (!Within(address, size)) return false;
  std::memcpy(reinterpret_cast<void*>(address), buffer, size);
  return true;
}

StackBounds ReserveStackBounds() { return {}; }

void NoteRunningOnReserveStack() {}

}  // namespace platform

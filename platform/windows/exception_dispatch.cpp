// Processor faults through the system's own exception dispatch: the registered filter is called
// with the system's EXCEPTION_POINTERS, turned into the interface's record and context (the
// port's thread_context_windows_<processor>.cpp) and written back when the filter resumes the
// thread.
#include "platform/exception_dispatch.h"

#include "platform/windows/processor_state.h"
#include "platform/windows/thread_context.h"
#include "platform/windows/win32.h"

namespace platform {

namespace {

TOP_LEVEL_EXCEPTION_FILTER current_filter = nullptr;
void* first_handler = nullptr;
StackBounds reserve{};

constexpr std::size_t kReserveStackSize = 256u << 10;

LONG WINAPI Dispatch(::EXCEPTION_POINTERS* info) {
  windows::ClearPendingX87Exceptions();
  TOP_LEVEL_EXCEPTION_FILTER filter = current_filter;
  if (filter == nullptr) return EXCEPTION_CONTINUE_SEARCH;
  ::CONTEXT& native = *info->ContextRecord;
  const ::EXCEPTION_RECORD& fault = *info->ExceptionRecord;
  EXCEPTION_RECORD record{static_cast<std::uint32_t>(fault.ExceptionCode), 0};
  if (fault.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && fault.NumberParameters >= 2) {
    record.FaultAddress = fault.ExceptionInformation[1];
  }
  CONTEXT ctx = windows::ReadContext(native, static_cast<ThreadId>(native.SegSs));
  EXCEPTION_POINTERS pointers{&record, &ctx};
  const std::int32_t disposition = filter(&pointers);
  if (disposition != EXCEPTION_CONTINUE_EXECUTION) return EXCEPTION_CONTINUE_SEARCH;
  windows::WriteContext(native, ctx);
  return EXCEPTION_CONTINUE_EXECUTION;
}

// Asked before any handler of the program's frames: only faults, not the notices and warnings
// that code raises on purpose and handles itself; those reach the filter only unhandled.
LONG WINAPI DispatchFirst(::EXCEPTION_POINTERS* info) {
  constexpr DWORD kErrorSeverity = 0xC0000000;
  if ((info->ExceptionRecord->ExceptionCode & kErrorSeverity) != kErrorSeverity) return EXCEPTION_CONTINUE_SEARCH;
  return Dispatch(info);
}

void SetUpReserveStack() {
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  const std::size_t page = system.dwPageSize;
  void* base = VirtualAlloc(nullptr, page + kReserveStackSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  DWORD old = 0;
  if (base == nullptr || !VirtualProtect(base, page, PAGE_NOACCESS, &old)) return;
  const auto guard = reinterpret_cast<std::uintptr_t>(base);
  reserve = StackBounds{guard, guard + page, guard + page + kReserveStackSize};
}

}  // namespace

TOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(TOP_LEVEL_EXCEPTION_FILTER filter) {
  if (filter != nullptr && reserve.top == 0) SetUpReserveStack();
  TOP_LEVEL_EXCEPTION_FILTER previous = current_filter;
  current_filter = filter;
  ::SetUnhandledExceptionFilter(filter != nullptr ? Dispatch : nullptr);
  // The C runtime under the program answers some faults itself (it resumes an x87 stack fault,
  // which then repeats for ever) before the search reaches the unhandled-exception filter, and
  // the search walks frames that carry no unwinding tables: the filter is asked first instead.
  if (filter != nullptr && first_handler == nullptr) first_handler = AddVectoredExceptionHandler(1, DispatchFirst);
  if (filter == nullptr && first_handler != nullptr) {
    RemoveVectoredExceptionHandler(first_handler);
    first_handler = nullptr;
  }
  return previous;
}

ThreadId GetCurrentThreadId() { return windows::CurrentStackSegment(); }

bool ReadProcessMemory(std::uintptr_t address, void* buffer, std::size_t size) {
  SIZE_T got = 0;
  return ::ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<LPCVOID>(address), buffer, size, &got) &&
         got == size;
}

bool WriteProcessMemory(std::uintptr_t address, const void* buffer, std::size_t size) {
  SIZE_T put = 0;
  return ::WriteProcessMemory(GetCurrentProcess(), reinterpret_cast<LPVOID>(address), buffer, size, &put) &&
         put == size;
}

StackBounds ReserveStackBounds() { return reserve; }

void NoteRunningOnReserveStack() {}

}  // namespace platform

// Processor faults through the system's own exception dispatch: the registered filter is called
// with the system's EXCEPTION_POINTERS, turned into the interface's record and context (the
// instruction and stack pointers and the frame pointer; Rip, Rsp and Rbp stand for Eip, Esp and
// Ebp in a 32-bit process) and written back when the filter resumes the thread.
#include "platform/exception_dispatch.h"

#include "platform/windows/win32.h"

namespace platform {

namespace {

TOP_LEVEL_EXCEPTION_FILTER current_filter = nullptr;
void* first_handler = nullptr;
StackBounds reserve{};

constexpr std::size_t kReserveStackSize = 256u << 10;

// The stack segment register of the running thread. Every thread of a process shares it, so the
// filter's test, which compares it with the one recorded at the start, admits a fault of any
// thread of the process, not only the main thread's.
ThreadId CurrentStackSegment() {
  std::uint16_t selector = 0;
  asm volatile("mov %%ss, %0" : "=r"(selector));
  return selector;
}

// An unmasked x87 exception is still pending in the unit while the dispatch runs: the next
// waiting x87 instruction, ours or the compiler's (on i686 every double, every 64-bit atomic),
// would raise it again inside the filter, and again, until the stack is gone. So the unit's
// exceptions are cleared before anything else; the thread's own state, the saved one in the
// context, keeps them, and the stop resets the unit as the first thing it does once the thread
// resumes. Clearing the live unit is sound under Windows and under Wine alike: the saved state
// is what the thread resumes with, never the live one, which the filter owns until it returns.
// tests/windows/filter_path_x87.sh reads both executables and fails on any waiting x87
// instruction before this clear.
inline void ClearPendingX87Exceptions() { asm volatile("fnclex"); }

LONG WINAPI Dispatch(::EXCEPTION_POINTERS* info) {
  ClearPendingX87Exceptions();
  TOP_LEVEL_EXCEPTION_FILTER filter = current_filter;
  if (filter == nullptr) return EXCEPTION_CONTINUE_SEARCH;
  ::CONTEXT& native = *info->ContextRecord;
  const ::EXCEPTION_RECORD& fault = *info->ExceptionRecord;
  EXCEPTION_RECORD record{static_cast<std::uint32_t>(fault.ExceptionCode), 0};
  if (fault.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && fault.NumberParameters >= 2) {
    record.FaultAddress = fault.ExceptionInformation[1];
  }
#if defined(__x86_64__)
  CONTEXT ctx{native.Rip, native.Rsp, native.Rbp, static_cast<ThreadId>(native.SegSs)};
#else
  CONTEXT ctx{native.Eip, native.Esp, native.Ebp, static_cast<ThreadId>(native.SegSs)};
#endif
  EXCEPTION_POINTERS pointers{&record, &ctx};
  const std::int32_t disposition = filter(&pointers);
  if (disposition != EXCEPTION_CONTINUE_EXECUTION) return EXCEPTION_CONTINUE_SEARCH;
#if defined(__x86_64__)
  native.Rip = ctx.Rip;
  native.Rsp = ctx.Rsp;
  native.Rbp = ctx.Rbp;
#else
  native.Eip = static_cast<DWORD>(ctx.Rip);
  native.Esp = static_cast<DWORD>(ctx.Rsp);
  native.Ebp = static_cast<DWORD>(ctx.Rbp);
#endif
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

ThreadId GetCurrentThreadId() { return CurrentStackSegment(); }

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

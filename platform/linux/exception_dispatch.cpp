#include "platform/exception_dispatch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <iterator>

#include "platform/linux/address_sanitizer.h"
#include "platform/linux/signal_context.h"
#include "platform/linux/signal_table.h"

#ifdef CERCHIO_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace platform {
namespace {

constexpr int kFaultSignals[] = {SIGFPE, SIGSEGV, SIGBUS, SIGILL};

// The dispatch runs on a stack of its own, because the fault may be the exhaustion of the
// thread's stack. The stack holds the kernel's signal frame, which grows with the processor's
// register state, and the filter's few frames. The system advises four signal frames
// (_SC_SIGSTKSZ: 4 x 11952 bytes on a processor with AMX tile registers); the dispatch takes that
// or this floor, whichever is larger. Either is address space only, until a fault touches it.
constexpr std::size_t kMinDispatchStackSize = 64u << 10;
// Room for the stop's report after a stack overflow: the walk and the formatting of 257 frame
// lines, and the source-position lookup (the DWARF reader's cursors and its fixed index of
// abbreviations, on this stack).
constexpr std::size_t kReserveStackSize = 256u << 10;

std::atomic<TOP_LEVEL_EXCEPTION_FILTER> current_filter{nullptr};
static_assert(std::atomic<TOP_LEVEL_EXCEPTION_FILTER>::is_always_lock_free);
// Set before the first handler is installed and never changed after, so the handler reads it
// without a race.
StackBounds reserve{};

// What the process had before the first registration, put back by a null filter: the actions of
// the fault signals, and the alternate signal stack (a host program's, or a sanitizer's). A fault
// the filter declines goes on to the action that was there before.
struct sigaction previous_actions[std::size(kFaultSignals)];
stack_t previous_stack{};
bool handlers_installed = false;
// The dispatch's own stack, mapped once.
stack_t dispatch_stack{};

// Async-signal-safe.
void PutBackPreviousAction(int sig) {
  for (std::size_t i = 0; i < std::size(kFaultSignals); ++i) {
    if (kFaultSignals[i] == sig) sigaction(sig, &previous_actions[i], nullptr);
  }
}

// Async-signal-safe throughout: the filter records and rewrites, nothing else runs here. errno
// is the interrupted code's again when the thread resumes: the filter's memory copies may set it,
// and a prefetch or the SSE test resumes the very code that may be about to read it.
void Dispatch(int sig, siginfo_t* si, void* context) {
  const int saved_errno = errno;
  auto* uc = static_cast<ucontext_t*>(context);
  TOP_LEVEL_EXCEPTION_FILTER filter = current_filter.load(std::memory_order_relaxed);
  // A positive code means the processor raised it; a signal sent by a process is no fault.
  if (filter != nullptr && si->si_code > 0) {
    EXCEPTION_RECORD record{ExceptionCodeFor(sig, *si, *uc, MainStackBounds()),
                            reinterpret_cast<std::uintptr_t>(si->si_addr)};
    CONTEXT ctx = ReadContext(uc, GetCurrentThreadId());
    EXCEPTION_POINTERS pointers{&record, &ctx};
    if (filter(&pointers) == EXCEPTION_CONTINUE_EXECUTION) {
      WriteContext(uc, ctx);
      errno = saved_errno;
      return;
    }
  }
  // Left to what was there before: the faulting instruction runs again and meets the action
  // installed before the program's (the default one ends the process); a signal that came from
  // outside is raised again, to the same action.
  PutBackPreviousAction(sig);
  if (si->si_code <= 0) raise(sig);
  errno = saved_errno;
}

void* MapWithGuard(std::size_t size, std::size_t page) {
  void* base = mmap(nullptr, page + size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (base == MAP_FAILED || mprotect(base, page, PROT_NONE) != 0) std::abort();
  return static_cast<char*>(base) + page;
}

void SetUpStacks() {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const long advised = sysconf(_SC_SIGSTKSZ);
  std::size_t dispatch_size = kMinDispatchStackSize;
  if (advised > 0 && static_cast<std::size_t>(advised) > dispatch_size) {
    dispatch_size = (static_cast<std::size_t>(advised) + page - 1) / page * page;
  }
  dispatch_stack.ss_sp = MapWithGuard(dispatch_size, page);
  dispatch_stack.ss_size = dispatch_size;

  const auto bottom = reinterpret_cast<std::uintptr_t>(MapWithGuard(kReserveStackSize, page));
  reserve = StackBounds{bottom - page, bottom, bottom + kReserveStackSize};
}

}  // namespace

TOP_LEVEL_EXCEPTION_FILTER SetUnhandledExceptionFilter(TOP_LEVEL_EXCEPTION_FILTER filter) {
  if (filter != nullptr && reserve.top == 0) SetUpStacks();
  TOP_LEVEL_EXCEPTION_FILTER previous = current_filter.exchange(filter);
  if (filter == nullptr) {
    if (handlers_installed) {
      for (std::size_t i = 0; i < std::size(kFaultSignals); ++i) sigaction(kFaultSignals[i], &previous_actions[i], nullptr);
      sigaltstack(&previous_stack, nullptr);
    }
    handlers_installed = false;
    return previous;
  }
  if (!handlers_installed && sigaltstack(&dispatch_stack, &previous_stack) != 0) std::abort();
  struct sigaction action {};
  action.sa_sigaction = Dispatch;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < std::size(kFaultSignals); ++i) {
    if (sigaction(kFaultSignals[i], &action, handlers_installed ? nullptr : &previous_actions[i]) != 0) std::abort();
  }
  handlers_installed = true;
  return previous;
}

ThreadId GetCurrentThreadId() { return static_cast<ThreadId>(syscall(SYS_gettid)); }

namespace {

// Where process_vm_readv and process_vm_writev are missing (a user-mode emulator does not offer
// them), the kernel still checks every buffer a pipe copies: a byte range passes through a pipe
// of our own, and an inaccessible one fails with EFAULT instead of faulting. The pipe is made on
// first use; pipe2, read and write are all async-signal-safe.
int copy_pipe[2] = {-1, -1};
constexpr std::size_t kPipePiece = 256;

bool CopyThroughPipe(void* to, const void* from, std::size_t size) {
  if (copy_pipe[0] < 0 && pipe2(copy_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  for (std::size_t done = 0; done < size;) {
    const std::size_t piece = size - done < kPipePiece ? size - done : kPipePiece;
    const ssize_t in = write(copy_pipe[1], static_cast<const char*>(from) + done, piece);
    if (in != static_cast<ssize_t>(piece)) return false;
    const ssize_t out = read(copy_pipe[0], static_cast<char*>(to) + done, piece);
    if (out != static_cast<ssize_t>(piece)) {
      char drain[kPipePiece];
      while (read(copy_pipe[0], drain, sizeof drain) > 0) {
      }
      return false;
    }
    done += piece;
  }
  return true;
}

}  // namespace

bool ReadProcessMemory(std::uintptr_t address, void* buffer, std::size_t size) {
  iovec local{buffer, size};
  iovec remote{reinterpret_cast<void*>(address), size};
  const ssize_t copied = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
  if (copied < 0 && errno == ENOSYS) return CopyThroughPipe(buffer, reinterpret_cast<const void*>(address), size);
  return copied == static_cast<ssize_t>(size);
}

bool WriteProcessMemory(std::uintptr_t address, const void* buffer, std::size_t size) {
  iovec local{const_cast<void*>(buffer), size};
  iovec remote{reinterpret_cast<void*>(address), size};
  const ssize_t copied = process_vm_writev(getpid(), &local, 1, &remote, 1, 0);
  if (copied < 0 && errno == ENOSYS) return CopyThroughPipe(reinterpret_cast<void*>(address), buffer, size);
  return copied == static_cast<ssize_t>(size);
}

StackBounds ReserveStackBounds() { return reserve; }

void NoteRunningOnReserveStack() {
#ifdef CERCHIO_ASAN
  __sanitizer_start_switch_fiber(nullptr, reinterpret_cast<const void*>(reserve.bottom), kReserveStackSize);
  __sanitizer_finish_switch_fiber(nullptr, nullptr, nullptr);
#endif
}

}  // namespace platform

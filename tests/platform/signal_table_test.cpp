// The platform's signal table on made-up faults: each signal, si_code, x87 status word, instruction
// at the fault address and data address, and the exception code the filter receives for it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

#include "platform/exception_dispatch.h"
#include "platform/linux/signal_table.h"

namespace platform {
namespace {

// A main stack of made-up addresses: its guard page and the first page above.
constexpr StackBounds kMainStack{0x700000000000, 0x700000001000, 0x700001001000};

// Where a row's instruction bytes lie when the table reads them: in a local buffer followed by
// readable zeros, flush against an inaccessible page, or nowhere at all, with the instruction
// pointer left at zero.
enum class Code { kReadable, kAtPageEnd, kUnreadable };

// One row: the pieces from which the test builds a siginfo_t and a ucontext_t, and the code it
// expects back. Rows are filled by position and most stop at `expected`, so a new member belongs
// at the end with a default, and a row that sets `fp_state` has to spell out `where` too.
struct Fault {
  const char* name;
  int sig;
  int si_code;
  // Separates rows whose si_code is the same. With FPE_FLTUND, 0x0082 expects a denormal operand,
  // while 0x0092, which adds bit 0x10, expects an underflow: the underflow wins when both bits are
  // set.
  std::uint16_t x87_status;
  std::vector<std::uint8_t> instruction;  // the bytes at the fault address
  // Becomes si_addr. The guard range includes its lowest address and excludes the stack's bottom:
  // 0x700000000000 and 0x700000000FFF expect a stack overflow, while 0x6FFFFFFFFFFF and
  // 0x700000001000 expect an access violation.
  std::uintptr_t data_address;
  std::uint32_t expected;
  Code where = Code::kReadable;
  // When false, fpregs is null and the status word can't be reached: 0x02C1 then expects an
  // invalid operation, where the same word with registers expects a stack check.
  bool fp_state = true;  // whether the context carries the floating-point registers
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Fault.
// Without it a failure would show the row as raw bytes.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

// An ordinary unprivileged load, for rows in which something other than the opcode should decide.
// It stands before kFaults because that array copies it during its own initialisation, and objects
// of one file are initialised in order.
const std::vector<std::uint8_t> kMovLoad = {0x48, 0x8B, 0x00};  // mov (%rax), %rax

// Many rows come in near pairs that differ in one input, so that each pins down one decision. For
// 0F 01 the third byte decides: 0x10 has 2 in its middle three bits (lgdt, privileged) and 0x00
// has 0 there (sgdt, not privileged). 0xF8 and 0xF9 share the 7 and differ only in the low bits,
// so swapgs and rdtscp need the whole byte. The opcode counts only under SI_KERNEL: hlt with
// SEGV_MAPERR stays an access violation.
const Fault kFaults[] = {
    {"integer_divide", SIGFPE, FPE_INTDIV, 0, kMovLoad, 0, EXCEPTION_INT_DIVIDE_BY_ZERO},
    {"integer_overflow", SIGFPE, FPE_INTOVF, 0, kMovLoad, 0, EXCEPTION_INT_OVERFLOW},
    {"x87_zero_divide", SIGFPE, FPE_FLTDIV, 0x0084, kMovLoad, 0, EXCEPTION_FLT_DIVIDE_BY_ZERO},
    {"x87_overflow", SIGFPE, FPE_FLTOVF, 0x00A8, kMovLoad, 0, EXCEPTION_FLT_OVERFLOW},
    {"x87_denormal_operand", SIGFPE, FPE_FLTUND, 0x0082, kMovLoad, 0, EXCEPTION_FLT_DENORMAL_OPERAND},
    {"x87_underflow", SIGFPE, FPE_FLTUND, 0x00B0, kMovLoad, 0, EXCEPTION_FLT_UNDERFLOW},
    {"x87_underflow_of_a_denormal_operand", SIGFPE, FPE_FLTUND, 0x0092, kMovLoad, 0, EXCEPTION_FLT_UNDERFLOW},
    {"x87_inexact", SIGFPE, FPE_FLTRES, 0x00A0, kMovLoad, 0, EXCEPTION_FLT_INEXACT_RESULT},
    {"subscript_out_of_range", SIGFPE, FPE_FLTSUB, 0, kMovLoad, 0, EXCEPTION_ARRAY_BOUNDS_EXCEEDED},
    {"x87_register_stack_overflow", SIGFPE, FPE_FLTINV, 0x02C1, kMovLoad, 0, EXCEPTION_FLT_STACK_CHECK},
    {"x87_register_stack_underflow", SIGFPE, FPE_FLTINV, 0x00C1, kMovLoad, 0, EXCEPTION_FLT_STACK_CHECK},
    {"x87_invalid_operation", SIGFPE, FPE_FLTINV, 0x0081, kMovLoad, 0, EXCEPTION_FLT_INVALID_OPERATION},
    {"x87_invalid_operation_without_fp_state", SIGFPE, FPE_FLTINV, 0x02C1, kMovLoad, 0,
     EXCEPTION_FLT_INVALID_OPERATION, Code::kReadable, false},
    {"floating_point_of_unknown_kind", SIGFPE, 99, 0, kMovLoad, 0, EXCEPTION_FLT_INVALID_OPERATION},

    {"illegal_opcode", SIGILL, ILL_ILLOPC, 0, {0x0F, 0x0B}, 0, EXCEPTION_ILLEGAL_INSTRUCTION},
    {"illegal_operand", SIGILL, ILL_ILLOPN, 0, {0x0F, 0x0B}, 0, EXCEPTION_ILLEGAL_INSTRUCTION},
    {"privileged_opcode", SIGILL, ILL_PRVOPC, 0, {0x0F, 0x0B}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"privileged_register", SIGILL, ILL_PRVREG, 0, {0x0F, 0x0B}, 0, EXCEPTION_PRIV_INSTRUCTION},

    {"read_of_an_unmapped_address", SIGSEGV, SEGV_MAPERR, 0, kMovLoad, 0, EXCEPTION_ACCESS_VIOLATION},
    {"write_to_a_read_only_page", SIGSEGV, SEGV_ACCERR, 0, kMovLoad, 0x400000, EXCEPTION_ACCESS_VIOLATION},
    {"stack_guard_lowest_byte", SIGSEGV, SEGV_ACCERR, 0, kMovLoad, kMainStack.guard, EXCEPTION_STACK_OVERFLOW},
    {"stack_guard_highest_byte", SIGSEGV, SEGV_MAPERR, 0, kMovLoad, kMainStack.bottom - 1, EXCEPTION_STACK_OVERFLOW},
    {"below_the_stack_guard", SIGSEGV, SEGV_MAPERR, 0, kMovLoad, kMainStack.guard - 1, EXCEPTION_ACCESS_VIOLATION},
    {"stack_bottom", SIGSEGV, SEGV_ACCERR, 0, kMovLoad, kMainStack.bottom, EXCEPTION_ACCESS_VIOLATION},
    {"bus_error", SIGBUS, BUS_ADRERR, 0, kMovLoad, 0x400000, EXCEPTION_ACCESS_VIOLATION},
    {"bus_error_in_the_stack_guard", SIGBUS, BUS_ADRERR, 0, kMovLoad, kMainStack.guard, EXCEPTION_STACK_OVERFLOW},

    // General-protection faults: privileged instructions, and what only looks like one.
    {"hlt", SIGSEGV, SI_KERNEL, 0, {0xF4}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"cli", SIGSEGV, SI_KERNEL, 0, {0xFA}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"sti", SIGSEGV, SI_KERNEL, 0, {0xFB}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"in_al_dx", SIGSEGV, SI_KERNEL, 0, {0xEC}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"out_imm8_eax", SIGSEGV, SI_KERNEL, 0, {0xE7, 0x80}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"in_ax_dx_with_operand_size_prefix", SIGSEGV, SI_KERNEL, 0, {0x66, 0xED}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"rep_insb", SIGSEGV, SI_KERNEL, 0, {0xF3, 0x6C}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"rep_outsq_with_rex", SIGSEGV, SI_KERNEL, 0, {0xF3, 0x48, 0x6F}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"mov_to_cr3", SIGSEGV, SI_KERNEL, 0, {0x0F, 0x22, 0xD8}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"mov_from_dr7_with_rex", SIGSEGV, SI_KERNEL, 0, {0x41, 0x0F, 0x21, 0xF8}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"wrmsr", SIGSEGV, SI_KERNEL, 0, {0x0F, 0x30}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"rdmsr", SIGSEGV, SI_KERNEL, 0, {0x0F, 0x32}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"wbinvd", SIGSEGV, SI_KERNEL, 0, {0x0F, 0x09}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"clts", SIGSEGV, SI_KERNEL, 0, {0x0F, 0x06}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"sysret", SIGSEGV, SI_KERNEL, 0, {0x48, 0x0F, 0x07}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"lldt_ax", SIGSEGV, SI_KERNEL, 0, {0x0F, 0x00, 0xD0}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"ltr_memory", SIGSEGV, SI_KERNEL, 0, {0x0F, 0x00, 0x18}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"sldt_is_not_privileged", SIGSEGV, SI_KERNEL, 0, {0x0F, 0x00, 0xC0}, 0, EXCEPTION_ACCESS_VIOLATION},
    {"lgdt_memory", SIGSEGV, SI_KERNEL, 0, {0x0F, 0x01, 0x10}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"lidt_memory", SIGSEGV, SI_KERNEL, 0, {0x0F, 0x01, 0x5D, 0x00}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"sgdt_is_not_privileged", SIGSEGV, SI_KERNEL, 0, {0x0F, 0x01, 0x00}, 0, EXCEPTION_ACCESS_VIOLATION},
    {"lmsw_register", SIGSEGV, SI_KERNEL, 0, {0x0F, 0x01, 0xF0}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"invlpg_memory", SIGSEGV, SI_KERNEL, 0, {0x0F, 0x01, 0x38}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"swapgs", SIGSEGV, SI_KERNEL, 0, {0x0F, 0x01, 0xF8}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"rdtscp_is_not_privileged", SIGSEGV, SI_KERNEL, 0, {0x0F, 0x01, 0xF9}, 0, EXCEPTION_ACCESS_VIOLATION},
    {"xsetbv", SIGSEGV, SI_KERNEL, 0, {0x0F, 0x01, 0xD1}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"xgetbv_is_not_privileged", SIGSEGV, SI_KERNEL, 0, {0x0F, 0x01, 0xD0}, 0, EXCEPTION_ACCESS_VIOLATION},
    {"load_through_a_non_canonical_address", SIGSEGV, SI_KERNEL, 0, kMovLoad, 0, EXCEPTION_ACCESS_VIOLATION},
    {"hlt_behind_a_lock_prefix", SIGSEGV, SI_KERNEL, 0, {0xF0, 0xF4}, 0, EXCEPTION_PRIV_INSTRUCTION},
    {"hlt_as_the_last_readable_byte", SIGSEGV, SI_KERNEL, 0, {0xF4}, 0, EXCEPTION_PRIV_INSTRUCTION,
     Code::kAtPageEnd},
    {"escape_cut_short_by_an_unreadable_page", SIGSEGV, SI_KERNEL, 0, {0x0F}, 0, EXCEPTION_ACCESS_VIOLATION,
     Code::kAtPageEnd},
    {"lgdt_without_its_operand_byte", SIGSEGV, SI_KERNEL, 0, {0x0F, 0x01}, 0, EXCEPTION_ACCESS_VIOLATION,
     Code::kAtPageEnd},
    {"unreadable_fault_address", SIGSEGV, SI_KERNEL, 0, {}, 0, EXCEPTION_ACCESS_VIOLATION, Code::kUnreadable},
    {"hlt_without_a_general_protection_fault", SIGSEGV, SEGV_MAPERR, 0, {0xF4}, 0, EXCEPTION_ACCESS_VIOLATION},
};

// Two pages, the second inaccessible: bytes placed at the end of the first are followed by a page
// that no read may touch.
class PageEnd {
 public:
  // A constructor can't use ASSERT_*, which returns from the function, so a failed mapping is kept
  // in base_ for ok() to report.
  PageEnd() : page_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
    base_ = static_cast<std::uint8_t*>(
        mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    // Both pages come from one mapping and the second is closed afterwards, which guarantees that
    // the inaccessible page directly follows the first.
    if (base_ != MAP_FAILED) mprotect(base_ + page_, page_, PROT_NONE);
  }
  ~PageEnd() {
    if (base_ != MAP_FAILED) munmap(base_, 2 * page_);
  }
  bool ok() const { return base_ != MAP_FAILED; }
  // Needs ok() and at most one page of bytes. The result points into the mapping and is valid only
  // as long as this object lives.
  std::uint8_t* Place(const std::vector<std::uint8_t>& bytes) {
    // The last byte lands on the last byte of the first page: with 4096-byte pages, two bytes go
    // to offsets 4094 and 4095.
    std::uint8_t* at = base_ + page_ - bytes.size();
    std::memcpy(at, bytes.data(), bytes.size());
    return at;
  }

 private:
  std::size_t page_;
  std::uint8_t* base_;
};

class SignalTableTest : public ::testing::TestWithParam<Fault> {};

// No signal is raised: the fault is assembled by hand and passed straight to ExceptionCodeFor, so
// rows can use addresses and privileged opcodes that are never touched or executed.
TEST_P(SignalTableTest, GivesTheExceptionCodeOfItsRow) {
  const Fault& f = GetParam();
  // A row's instruction must fit in these 16 bytes, as the copy below isn't bounded. The zeros
  // after it count as readable code: 0F 01 placed here would read as 0F 01 00, the sgdt row, which
  // is why the cut-short rows use kAtPageEnd.
  std::uint8_t readable[16]{};  // the longest instruction, and then some
  // Declared outside the switch so that the mapping is still there when rip is followed in the
  // call at the end.
  PageEnd page_end;
  ASSERT_TRUE(page_end.ok());
  std::uintptr_t rip = 0;  // the first page is never mapped
  switch (f.where) {
    case Code::kReadable:
      std::memcpy(readable, f.instruction.data(), f.instruction.size());
      rip = reinterpret_cast<std::uintptr_t>(readable);
      break;
    case Code::kAtPageEnd: rip = reinterpret_cast<std::uintptr_t>(page_end.Place(f.instruction)); break;
    case Code::kUnreadable: break;
  }

  siginfo_t si{};
  si.si_signo = f.sig;
  si.si_code = f.si_code;
  si.si_addr = reinterpret_cast<void*>(f.data_address);
  // The context holds only a pointer to this, so it has to outlive the call below.
  _libc_fpstate fp{};
  fp.swd = f.x87_status;
  ucontext_t uc{};
  uc.uc_mcontext.fpregs = f.fp_state ? &fp : nullptr;
  uc.uc_mcontext.gregs[REG_RIP] = static_cast<greg_t>(rip);

  EXPECT_EQ(ExceptionCodeFor(f.sig, si, uc, kMainStack), f.expected);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTableTest, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform

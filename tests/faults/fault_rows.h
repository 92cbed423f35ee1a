// The fault program's rows, for each system the program is built for: the input that makes it
// fault, and how the run ends. The Linux suites and the Windows one under Wine run the same rows.
#pragma once

#include <csignal>
#include <ostream>
#include <string>

#include "dialogue_text.h"

namespace fault_rows {

// What a system is, as far as the rows go: each row needs some of these (and may shun some,
// Without), and a system raises the rows whose needs it has all of and whose shunned traits it has
// none of. A port says which it has (fault_system_<system>_<processor>.cpp), so a new one needs no
// row changed.
inline constexpr unsigned kLinux = 1;
inline constexpr unsigned kWindows = 2;
inline constexpr unsigned kX86 = 4;                  // the x87 with its mode words and register stack, x86's instructions
inline constexpr unsigned kX86_64 = 8;               // 64-bit x86 addresses, which must be canonical
inline constexpr unsigned kIntegerDivideTraps = 16;  // an integer division by zero faults, rather than giving a value
inline constexpr unsigned kUnderQemu = 32;           // run here under qemu's user-mode emulator
inline constexpr unsigned kEmbedded = 64;            // a WebAssembly module: its memory bounds-checked, address 0
                                                     // ordinary, no frame links in memory, no signals; its traps
                                                     // reach the embedder
// A trait the row's system must not have.
constexpr unsigned Without(unsigned trait) { return trait << 16; }
enum System : unsigned {
  kLinuxX86_64 = kLinux | kX86 | kX86_64 | kIntegerDivideTraps,
  kLinuxArm64 = kLinux | kUnderQemu,
  kWindowsX86_64 = kWindows | kX86 | kX86_64 | kIntegerDivideTraps,
  kWindowsI686 = kWindows | kX86 | kIntegerDivideTraps,
  kWebAssembly = kEmbedded | kIntegerDivideTraps,
};

// The system the Linux suite runs on, as the port gives it (fault_system_linux_<processor>.cpp).
extern const System kThisSystem;

// The floating-point mode the stop finds: the start-up's after a row that resets the unit, the
// one the program set before the fault after a row that does not.
enum class Mode { kStartUp, kProgram };

struct Row {
  const char* name;
  const char* input;
  int code;         // the run-time error; 0 where the filter declines and the process dies of `signal`
  int frame_lines;  // of the report's walk
  Mode mode;
  unsigned needs;         // the traits of the systems that raise it
  const char* elsewhere;  // why it is not raised on the other systems
  int code_without_divide_trap = 0;  // where the fault there is another one
  int signal = 0;
};

// Two frame lines: the faulting routine's return into the program's main, main's into the start-up.
inline const Row kRows[] = {
    {"null_pointer_read", "n", 216, 2, Mode::kStartUp, Without(kEmbedded),
     "address 0 is ordinary memory in WebAssembly (the access beyond memory is its own row)"},
    {"null_pointer_write", "s", 216, 2, Mode::kStartUp, Without(kEmbedded),
     "address 0 is ordinary memory in WebAssembly (the access beyond memory is its own row)"},
    // WebAssembly's out-of-bounds memory trap.
    {"read_beyond_memory", "b", 216, 2, Mode::kStartUp, kEmbedded,
     "a processor's address space has no end of memory that every access is checked against"},
    {"write_beyond_memory", "B", 216, 2, Mode::kStartUp, kEmbedded,
     "a processor's address space has no end of memory that every access is checked against"},
    {"non_canonical_address_read", "g", 216, 2, Mode::kStartUp, kX86_64,
     "an address the processor refuses with a general-protection fault is x86-64's alone"},
    {"integer_division_by_zero", "d", 200, 2, Mode::kStartUp, kIntegerDivideTraps,
     "this processor's integer division by zero gives a value and raises nothing"},
    // Without an x87 the floating-point rows are the software unit's, through its trap handler.
    {"floating_point_division_by_zero", "z", 200, 2, Mode::kStartUp, 0, ""},
    {"floating_point_overflow_on_store", "o", 205, 2, Mode::kStartUp, 0, ""},
    {"floating_point_invalid_operation", "v", 207, 2, Mode::kStartUp, 0, ""},
    // The next three trap only because the program unmasks them.
    {"floating_point_underflow", "u", 206, 2, Mode::kStartUp, 0, ""},
    {"floating_point_denormal_operand", "e", 206, 2, Mode::kStartUp, 0, ""},
    {"floating_point_inexact_result", "p", 207, 2, Mode::kStartUp, 0, ""},
    {"x87_register_stack_overflow", "k", 207, 2, Mode::kStartUp, kX86, "the software unit has no register stack"},
    // In WebAssembly the instruction that always traps is `unreachable`.
    {"illegal_instruction", "i", 216, 2, Mode::kStartUp, 0, ""},
    {"privileged_instruction_hlt", "h", 218, 2, Mode::kProgram, kX86,
     "hlt is an x86 instruction"},
    {"privileged_instruction_cli", "c", 218, 2, Mode::kProgram, kX86,
     "cli is an x86 instruction"},
    // The report is written although the stack is used up; the walk meets its limit first.
    // In WebAssembly the engine's call stack is used up and the embedder enters the stop.
    {"unbounded_recursion", "r", 202, 257, Mode::kProgram, Without(kWindows),
     "under Wine a stack overflow ends the process before any filter runs"},
    // The walk faults on the frame after the one whose link was broken: it ends there, the report
    // goes on with its empty line, and the first error stays the run's. Where an integer division
    // raises nothing the first fault is a null read, which the walk's own fault resembles.
    {"read_fault_while_walking_frames", "w", 200, 2, Mode::kStartUp, Without(kEmbedded),
     "WebAssembly keeps no frame links in the module's memory that could be broken", 216},
    // A code outside the table, from the system's assertion interrupt.
    {"assertion_failure", "a", 217, 2, Mode::kStartUp, kWindows, "the assertion interrupt is Windows' own"},
    // Declined: no report, nothing flushed.
    {"fault_while_sixteen_are_pending", "q", 0, 0, Mode::kProgram, kLinux,
     "a declined fault starts Wine's debugger, which writes to standard output; WebAssembly has no "
     "signal dispatch whose filter could be handed faults", 0, SIGSEGV},
    {"fault_of_another_thread", "t", 0, 0, Mode::kProgram, kLinux,
     "a declined fault starts Wine's debugger, which writes to standard output; the WebAssembly "
     "program runs no other thread", 0, SIGSEGV},
};

inline void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

inline bool Raises(System system, const Row& row) {
  const unsigned needs = row.needs & 0xFFFFu;
  const unsigned shuns = row.needs >> 16;
  return (needs & ~system) == 0 && (shuns & system) == 0;
}

inline int ExpectedCode(const Row& row, System system) {
  return (system & kIntegerDivideTraps) == 0 && row.code_without_divide_trap != 0 ? row.code_without_divide_trap
                                                                                  : row.code;
}

// The line the fault program's exit procedure writes before the report: the x87 control word's
// defined fields and MXCSR as the stop finds them. The reset loads Default8087CW 0x1332 and
// 0x1900; the program's own mode is 0x1E32 and 0x7900. The software unit has no mode words to
// show, and the program writes nothing there.
inline std::string ModeLine(Mode mode, System system) {
  if ((system & kX86) == 0) return "";
  return std::string(mode == Mode::kStartUp ? "x87 CW 1332, MXCSR 00001900" : "x87 CW 1E32, MXCSR 00007900") + e2e::kCrLf;
}

// All the program writes on a row that ends as a run-time error.
inline std::string Output(const Row& row, System system) {
  return ModeLine(row.mode, system) + e2e::report(ExpectedCode(row, system), e2e::kAddressLine, row.frame_lines);
}

}  // namespace fault_rows

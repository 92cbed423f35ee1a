// The x86 instruction at a fault address, read and classified: some faults are told apart only by
// the instruction that raised them, found behind its prefixes. The x86 ports ask it
// (fault_instruction_x86.cpp). Everything here is async-signal-safe: it runs in the signal
// dispatch and in the filter.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/exception_dispatch.h"

namespace platform {

inline constexpr int kMaxInstructionLength = 15;

// Legacy prefixes (lock and repeat, segment overrides, operand and address size) and REX.
constexpr bool IsInstructionPrefix(std::uint8_t byte) {
  const bool legacy = byte == 0xF0 || byte == 0xF2 || byte == 0xF3 || byte == 0x26 || byte == 0x2E ||
                      byte == 0x36 || byte == 0x3E || byte == 0x64 || byte == 0x65 || byte == 0x66 || byte == 0x67;
  return legacy || (byte & 0xF0) == 0x40;
}

// The index of the first opcode byte, behind the prefixes; `size` when the bytes end before it.
// Async-signal-safe.
constexpr int OpcodeStart(const std::uint8_t* bytes, int size) {
  int at = 0;
  while (at < size && IsInstructionPrefix(bytes[at])) ++at;
  return at;
}

// Reads the bytes at `address` up to the longest instruction, without faulting, and gives how
// many were readable: the instruction may end right before an inaccessible page. Every page size
// is a multiple of the smallest, so the bytes up to the next multiple of it share the first byte's
// page. Async-signal-safe; may change errno.
inline int ReadInstructionBytes(std::uintptr_t address, std::uint8_t (&bytes)[kMaxInstructionLength]) {
  constexpr std::uintptr_t kSmallestPage = 4096;
  const std::uintptr_t to_page_end = kSmallestPage - address % kSmallestPage;
  const auto first = static_cast<std::size_t>(to_page_end < kMaxInstructionLength ? to_page_end : kMaxInstructionLength);
  if (!ReadProcessMemory(address, bytes, first)) return 0;
  if (first == kMaxInstructionLength || !ReadProcessMemory(address + first, bytes + first, kMaxInstructionLength - first)) {
    return static_cast<int>(first);
  }
  return kMaxInstructionLength;
}

// Instructions only the kernel may run. At user level the processor refuses them with a
// general-protection fault, which Linux reports like every other one (SIGSEGV sent by the kernel,
// with no address): only the bytes of the instruction tell a privileged instruction apart.
// Whether `bytes` (as read at the fault address, possibly cut short) begin with such an
// instruction.
bool IsPrivilegedInstruction(const std::uint8_t* bytes, int size);

// Prefetch hints (0F 18 and 0F 0D): an access fault they raise is no fault of the program's, and
// the filter resumes it.
bool IsPrefetchInstruction(const std::uint8_t* bytes, int size);

}  // namespace platform

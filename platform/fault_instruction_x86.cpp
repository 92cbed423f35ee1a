// On x86 (both the 64-bit and the 32-bit processor) a privileged instruction faults like a bad
// access, and a prefetch hint may fault at all: the decoder of x86_instruction.h reads the bytes.
#if !defined(__x86_64__) && !defined(__i386__)
#error "platform/fault_instruction_x86.cpp is the x86 ports', and this compiler builds for another processor: that processor needs port files of its own (README.md, Adding a processor)"
#endif

#include "platform/fault_instruction.h"

#include "platform/x86_instruction.h"

namespace platform {

bool IsPrivilegedInstructionAt(std::uintptr_t address) {
  std::uint8_t bytes[kMaxInstructionLength];
  return IsPrivilegedInstruction(bytes, ReadInstructionBytes(address, bytes));
}

bool IsPrefetchAt(std::uintptr_t address) {
  std::uint8_t bytes[kMaxInstructionLength];
  return IsPrefetchInstruction(bytes, ReadInstructionBytes(address, bytes));
}

}  // namespace platform

#include "platform/x86_instruction.h"

namespace platform {
namespace {

constexpr std::uint8_t kEscape = 0x0F;

// What the ModRM byte after the opcode must hold, where the opcode alone does not decide.
enum class Operand : std::uint8_t {
  kNone,      // no ModRM byte needed
  kAny,       // the reg field must match; any operand
  kMemory,    // the reg field must match and the operand be in memory
  kRegister,  // the whole byte must match (reg and rm fields, register operand)
};

struct Privileged {
  const char* name;
  bool escaped;  // a two-byte opcode behind 0F
  std::uint8_t opcode;
  Operand operand;
  std::uint8_t reg;  // the ModRM reg field, with kAny and kMemory
  std::uint8_t rm;   // the ModRM rm field, with kRegister
};

// Those that fault at user level because they need the kernel's privilege level, or the I/O
// privilege level the kernel keeps for itself.
constexpr Privileged kPrivileged[] = {
    {"hlt", false, 0xF4, Operand::kNone, 0, 0},
    {"cli", false, 0xFA, Operand::kNone, 0, 0},
    {"sti", false, 0xFB, Operand::kNone, 0, 0},
    {"insb", false, 0x6C, Operand::kNone, 0, 0},
    {"ins", false, 0x6D, Operand::kNone, 0, 0},
    {"outsb", false, 0x6E, Operand::kNone, 0, 0},
    {"outs", false, 0x6F, Operand::kNone, 0, 0},
    {"in al, imm8", false, 0xE4, Operand::kNone, 0, 0},
    {"in eax, imm8", false, 0xE5, Operand::kNone, 0, 0},
    {"out imm8, al", false, 0xE6, Operand::kNone, 0, 0},
    {"out imm8, eax", false, 0xE7, Operand::kNone, 0, 0},
    {"in al, dx", false, 0xEC, Operand::kNone, 0, 0},
    {"in eax, dx", false, 0xED, Operand::kNone, 0, 0},
    {"out dx, al", false, 0xEE, Operand::kNone, 0, 0},
    {"out dx, eax", false, 0xEF, Operand::kNone, 0, 0},
    {"clts", true, 0x06, Operand::kNone, 0, 0},
    {"sysret", true, 0x07, Operand::kNone, 0, 0},
    {"invd", true, 0x08, Operand::kNone, 0, 0},
    {"wbinvd", true, 0x09, Operand::kNone, 0, 0},
    {"mov from a control register", true, 0x20, Operand::kNone, 0, 0},
    {"mov from a debug register", true, 0x21, Operand::kNone, 0, 0},
    {"mov to a control register", true, 0x22, Operand::kNone, 0, 0},
    {"mov to a debug register", true, 0x23, Operand::kNone, 0, 0},
    {"wrmsr", true, 0x30, Operand::kNone, 0, 0},
    {"rdmsr", true, 0x32, Operand::kNone, 0, 0},
    {"sysexit", true, 0x35, Operand::kNone, 0, 0},
    {"lldt", true, 0x00, Operand::kAny, 2, 0},
    {"ltr", true, 0x00, Operand::kAny, 3, 0},
    {"lgdt", true, 0x01, Operand::kMemory, 2, 0},
    {"lidt", true, 0x01, Operand::kMemory, 3, 0},
    {"lmsw", true, 0x01, Operand::kAny, 6, 0},
    {"invlpg", true, 0x01, Operand::kMemory, 7, 0},
    {"xsetbv", true, 0x01, Operand::kRegister, 2, 1},
    {"swapgs", true, 0x01, Operand::kRegister, 7, 0},
};

bool Matches(const Privileged& instruction, const std::uint8_t* opcode, int size) {
  const int length = instruction.escaped ? 2 : 1;
  if (size < length || opcode[length - 1] != instruction.opcode) return false;
  if (instruction.escaped && opcode[0] != kEscape) return false;
  if (instruction.operand == Operand::kNone) return true;
  if (size <= length) return false;
  const std::uint8_t modrm = opcode[length];
  const unsigned mod = modrm >> 6, reg = (modrm >> 3) & 7, rm = modrm & 7;
  if (reg != instruction.reg) return false;
  switch (instruction.operand) {
    case Operand::kMemory: return mod != 3;
    case Operand::kRegister: return mod == 3 && rm == instruction.rm;
    default: return true;
  }
}

}  // namespace

bool IsPrivilegedInstruction(const std::uint8_t* bytes, int size) {
  const int at = OpcodeStart(bytes, size);
  for (const Privileged& instruction : kPrivileged) {
    if (Matches(instruction, bytes + at, size - at)) return true;
  }
  return false;
}

bool IsPrefetchInstruction(const std::uint8_t* bytes, int size) {
  const int at = OpcodeStart(bytes, size);
  return at + 1 < size && bytes[at] == kEscape && (bytes[at + 1] == 0x18 || bytes[at + 1] == 0x0D);
}

}  // namespace platform

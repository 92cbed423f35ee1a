// The fields of the x86 floating-point registers, named once for every part of the program that
// reads or writes them: the x87 status and control words, MXCSR, and the software unit that keeps
// the x87's flags where there is no x87.
#pragma once

#include <cstdint>

namespace extended {

// The six floating-point exceptions, each at its place in the x87 status word. The same bit in
// the x87 control word masks the exception; in MXCSR the flags sit at the same places and the
// masks seven bits higher. Operations OR them into a sticky word.
enum FpuException : std::uint8_t {
  kFpuInvalid = 0x01,
  kFpuDenormal = 0x02,
  kFpuZeroDivide = 0x04,
  kFpuOverflow = 0x08,
  kFpuUnderflow = 0x10,
  kFpuInexact = 0x20,
};
inline constexpr std::uint8_t kFpuAllExceptions =
    kFpuInvalid | kFpuDenormal | kFpuZeroDivide | kFpuOverflow | kFpuUnderflow | kFpuInexact;

// Status word: set together with kFpuInvalid when the invalid operation was an overflow or
// underflow of the register stack.
inline constexpr std::uint16_t kX87StackFault = 0x40;

// The significand width the x87 rounds its results to (control word bits 8-9).
enum class X87Precision : std::uint16_t { k24Bits = 0, k53Bits = 2, k64Bits = 3 };

// The rounding direction, in the x87 control word's bits 10-11 and MXCSR's bits 13-14.
enum class Rounding : std::uint16_t { kNearest = 0, kDown = 1, kUp = 2, kTowardZero = 3 };

// Control word bit 12, the 8087's choice of projective infinity. Later units ignore it; the word
// the run loads sets it, as the start-up's word always has.
inline constexpr std::uint16_t kX87InfinityControl = 0x1000;

// The control word's defined fields: the exception masks, precision, rounding and infinity
// control. The other bits are reserved: bit 6 reads back as 1 on the processor whatever was
// loaded, and some emulators read it back as loaded, so a word read back is compared by these.
inline constexpr std::uint16_t kX87ControlFields =
    kX87InfinityControl | 3u << 10 | 3u << 8 | kFpuAllExceptions;

// The x87 control word that masks `masked` (FpuException bits) and rounds as given.
constexpr std::uint16_t X87ControlWord(std::uint8_t masked, X87Precision precision, Rounding rounding,
                                       std::uint16_t infinity_control) {
  return static_cast<std::uint16_t>(infinity_control | static_cast<std::uint16_t>(rounding) << 10 |
                                    static_cast<std::uint16_t>(precision) << 8 | (masked & kFpuAllExceptions));
}

// MXCSR that masks `masked` (FpuException bits) and rounds as given; every flag clear.
constexpr std::uint32_t Mxcsr(std::uint8_t masked, Rounding rounding) {
  constexpr int kMaskShift = 7;
  return static_cast<std::uint32_t>(rounding) << 13 | static_cast<std::uint32_t>(masked & kFpuAllExceptions) << kMaskShift;
}

// The FpuException bits a control word lets trap: those whose mask bit is clear.
constexpr std::uint8_t UnmaskedIn(std::uint16_t control_word) {
  return static_cast<std::uint8_t>(~control_word & kFpuAllExceptions);
}

}  // namespace extended

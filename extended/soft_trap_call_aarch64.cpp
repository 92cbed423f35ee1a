// Every instruction of 64-bit ARM is four bytes long, bl among them.
#if !defined(__aarch64__)
#error "extended/soft_trap_call_aarch64.cpp is the 64-bit ARM port's, and this compiler builds for another processor: that processor needs port files of its own (README.md, Adding a processor)"
#endif

#include "extended/soft_trap_call.h"

namespace extended {

extern const int kSoftTrapCallLength = 4;

}  // namespace extended

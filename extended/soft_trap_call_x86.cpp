// A direct call on x86: the opcode and a 32-bit displacement.
#if !defined(__x86_64__) && !defined(__i386__)
#error "extended/soft_trap_call_x86.cpp is the x86 ports', and this compiler builds for another processor: that processor needs port files of its own (README.md, Adding a processor)"
#endif

#include "extended/soft_trap_call.h"

namespace extended {

extern const int kSoftTrapCallLength = 5;

}  // namespace extended

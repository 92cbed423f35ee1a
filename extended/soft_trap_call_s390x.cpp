// On s390x a call to a routine of the program is brasl, six bytes (a two-byte operation code with
// the register, a four-byte relative offset; measured with s390x-linux-gnu-objdump: each call of
// SoftFpuDeliver in the program is "c0 e5 ..." brasl %r14).
#if !defined(__s390x__)
#error "extended/soft_trap_call_s390x.cpp is the s390x port's, and this compiler builds for another processor: that processor needs port files of its own (README.md, Adding a processor)"
#endif

#include "extended/soft_trap_call.h"

namespace extended {

extern const int kSoftTrapCallLength = 6;

}  // namespace extended

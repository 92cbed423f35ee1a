// The length of the call instruction by which an operation of the software unit delivers its
// trap: the trap's address is that of the call, found back from the return address. Each
// processor gives its own (soft_trap_call_<processor>.cpp).
#pragma once

namespace extended {

extern const int kSoftTrapCallLength;

}  // namespace extended

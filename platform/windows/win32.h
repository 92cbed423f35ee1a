// The Win32 headers, lean, and the conversion between the interface's 32-bit handle and the
// system's HANDLE: a 64-bit process's handles fit in 32 bits and are sign-extended, as the system
// itself promises for handles shared with 32-bit processes.
//
// The interface spells its constants as the system does, and the system's headers make those
// names macros: the interface headers come first, and after this header the constants are used
// only under their system meaning, which has the same values.
#pragma once

#include "platform/exception_dispatch.h"
#include "platform/handles.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace platform::windows {

inline HANDLE ToHandle(Handle handle) { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(handle)); }
inline Handle FromHandle(HANDLE handle) {
  return static_cast<Handle>(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(handle)));
}

}  // namespace platform::windows

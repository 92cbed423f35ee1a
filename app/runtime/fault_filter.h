// Processor faults turned into run-time errors: the filter maps the fault to a number and makes
// the faulting thread resume in JumpToHandleErrorFrame, which enters the ordinary stop.
#pragma once

#include <cstdint>

#include "app/runtime/backtrace.h"
#include "platform/exceptions.h"

namespace app {

// Faults recorded by the filter and not yet taken off by JumpToHandleErrorFrame.
inline constexpr int kMaxPendingFaults = 16;
extern CodeAddress ExceptEIP[kMaxPendingFaults];
extern std::uint8_t ExceptError[kMaxPendingFaults];
extern bool ResetFPU[kMaxPendingFaults];
extern int ExceptLevel;

struct FaultMapping {
  std::uint8_t number;  // the run-time error
  bool reset;           // whether the floating-point unit is reset before the stop
};

// The run-time error an exception code stands for.
FaultMapping MapExceptionCode(std::uint32_t code);

// Called by the platform on the faulting thread; returns its disposition.
std::int32_t syswin32_i386_exception_handler(platform::EXCEPTION_POINTERS* info);

// The filter acts only on faults of the thread that runs the dialogue.
void RecordMainThread();

void install_exception_handlers();
void remove_exception_handlers();

// Never called: the filter makes the faulting thread resume here.
extern "C" [[noreturn]] void JumpToHandleErrorFrame();

}  // namespace app

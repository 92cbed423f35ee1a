// Which code is the dialogue's. The report describes the dialogue alone: only its statements get
// source lines, and a fault is reported from the dialogue's frame. The dialogue's routine is
// placed in a section of its own (kDialogueSection) and the linker marks where that section
// begins and ends; a program without the dialogue has no such code.
#pragma once

#include "app/runtime/backtrace.h"

// The attribute the dialogue's routine carries, and the section it names.
#define CERCHIO_DIALOGUE_CODE [[gnu::section("cerchio_dialogue")]]

namespace app {

// True when `address` lies in the dialogue's code.
bool IsDialogueCode(CodeAddress address);

}  // namespace app

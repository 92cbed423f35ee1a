// Which code is the dialogue's. The report describes the dialogue alone: only its statements get
// source lines, and a fault is reported from the dialogue's frame. The dialogue's routine is
// placed in a section of its own (kDialogueSection) and the linker marks where that section
// begins and ends; a program without the dialogue has no such code.
#pragma once

#include "app/runtime/backtrace.h"

// The attribute the dialogue's routine carries, and the section it names. An ELF linker marks
// where a section of that name begins and ends; a PE linker instead gathers the ".text$" parts
// into .text in the order of their names, so the dialogue's part stands between two markers.
// A WebAssembly module has no sections of code: the dialogue's routine is exported under that name
// instead, and its body's bounds are read from the module's own export and code sections.
#if defined(__ELF__)
#define CERCHIO_DIALOGUE_CODE [[gnu::section("cerchio_dialogue")]]
#elif defined(CERCHIO_FRAMES_FROM_EMBEDDER)
#define CERCHIO_DIALOGUE_CODE __attribute__((export_name("cerchio_dialogue")))
#else
#define CERCHIO_DIALOGUE_CODE [[gnu::section(".text$cerchio_1dialogue")]]
#endif

namespace app {

// True when `address` lies in the dialogue's code.
bool IsDialogueCode(CodeAddress address);

}  // namespace app

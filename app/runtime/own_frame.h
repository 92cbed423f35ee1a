// The frame of the routine where this stands, for the stop a failed check enters: its return
// address and its caller's frame are what the report names. Where the processor keeps frame links
// in memory that is the frame pointer; WebAssembly keeps none, and the frame is one of the chain
// made from the embedder's stack (app/runtime/embedder_frames.h).
#pragma once

#include "app/runtime/backtrace.h"

#if defined(CERCHIO_FRAMES_FROM_EMBEDDER)
#include "app/runtime/embedder_frames.h"
#define CERCHIO_OWN_FRAME() (::app::CallerFrame())
#else
#define CERCHIO_OWN_FRAME() (static_cast<const ::app::Frame*>(__builtin_frame_address(0)))
#endif

// The calls a WebAssembly module makes to its embedder (platform/wasm/embedder.js and the host
// files beside it): what a system's calls give a process elsewhere. Only platform/wasm/ calls them.
#pragma once

#include <cstdint>

extern "C" {

// The kind of the descriptor, as GetFileType answers: a terminal (or the page's console) is a
// character device.
std::uint32_t cerchio_host_file_type(std::int32_t fd);
// The number of bytes read (0: end of input), or minus the error number.
std::int32_t cerchio_host_read(std::int32_t fd, void* buffer, std::uint32_t size);
// 0 when all `size` bytes went out, else the error number; `written` holds what did.
std::uint32_t cerchio_host_write(std::int32_t fd, const void* buffer, std::uint32_t size, std::uint32_t* written);
std::uint32_t cerchio_host_close(std::int32_t fd);
[[noreturn]] void cerchio_host_exit(std::uint32_t status);

// The module's own file: its size, and its bytes copied to `to`.
std::uint32_t cerchio_host_module_size();
void cerchio_host_module_copy(void* to);

// Records the embedder's stack at the routine that calls main, where every later walk ends.
void cerchio_host_mark_entry();
// The positions (offsets in the module's file) of the wasm frames on the embedder's stack, the
// innermost first, after `skip` of them: of the stack now, or of the trap that is being entered
// into the stop. At most `max`; `reached` says whether the last one is the mark's frame.
std::int32_t cerchio_host_frames(std::uint32_t* positions, std::int32_t max, std::int32_t skip, std::int32_t* reached);
std::int32_t cerchio_host_trap_frames(std::uint32_t* positions, std::int32_t max, std::int32_t* reached);

}  // extern "C"

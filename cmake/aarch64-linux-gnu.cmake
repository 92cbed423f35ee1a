# Cross-compiling for 64-bit ARM Linux (cmake/toolchains/linux-cross.cmake), run under qemu.
set(CERCHIO_CROSS_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/toolchains/linux-cross.cmake)

# Cross-compiling for 64-bit RISC-V Linux (cmake/toolchains/linux-cross.cmake), run under qemu.
set(CERCHIO_CROSS_PROCESSOR riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/toolchains/linux-cross.cmake)

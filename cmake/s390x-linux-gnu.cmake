# Cross-compiling for IBM Z (s390x, big-endian) Linux (cmake/toolchains/linux-cross.cmake), run
# under qemu.
set(CERCHIO_CROSS_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/toolchains/linux-cross.cmake)

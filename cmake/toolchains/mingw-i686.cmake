# Cross-compiling the native Windows console program with Debian's mingw-w64 (i686): the 32-bit
# process. Doubles stay on the x87 (no -mfpmath=sse), which the overflow points rely on; the
# image base is the linker's 0x00400000.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CERCHIO_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

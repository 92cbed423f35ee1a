# Cross-compiling the native Windows console program with Debian's mingw-w64 (x86-64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CERCHIO_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
# Loaded at 0x00400000 like the 32-bit program, so that every code address is absolute and fits
# the report's eight hexadecimal digits.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--image-base,0x00400000")

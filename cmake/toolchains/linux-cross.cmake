# Cross-compiling for a Linux port with Debian's cross toolchain of its processor (the including
# toolchain file sets CERCHIO_CROSS_PROCESSOR); programs and tests run under the emulator of the
# port's row in cmake/ports.cmake, with the cross C library as their root.
include(${CMAKE_CURRENT_LIST_DIR}/../ports.cmake)
cerchio_find_port(${CERCHIO_CROSS_PROCESSOR} Linux)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${CERCHIO_CROSS_PROCESSOR})
set(CERCHIO_CROSS_TRIPLE ${CERCHIO_CROSS_PROCESSOR}-linux-gnu)
set(CMAKE_CXX_COMPILER ${CERCHIO_CROSS_TRIPLE}-g++)
set(CMAKE_C_COMPILER ${CERCHIO_CROSS_TRIPLE}-gcc)
set(CERCHIO_SYSROOT /usr/${CERCHIO_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH ${CERCHIO_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CERCHIO_PORT_EMULATOR};-L;${CERCHIO_SYSROOT})

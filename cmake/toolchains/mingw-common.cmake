# What both Windows targets share: the compilers of one mingw-w64 triple, only its own
# headers and libraries, and an executable that loads at a fixed base with the runtime linked in.
set(CMAKE_C_COMPILER ${CERCHIO_MINGW_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${CERCHIO_MINGW_TRIPLE}-g++)
set(CMAKE_RC_COMPILER ${CERCHIO_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${CERCHIO_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static runtime: the program needs only the system's own DLLs. No dynamic base and no
# relocations: the image always sits at its link-time address. The main thread's stack is
# reserved at 16 MiB. No link time in the header, so that one commit always links to the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-static -static-libgcc -static-libstdc++ -Wl,--disable-dynamicbase,--disable-reloc-section,--stack,16777216,--no-insert-timestamp")

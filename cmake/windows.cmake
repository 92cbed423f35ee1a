# The Windows build's own flags: the same program code over the Win32 platform layer, for x86-64
# and i686 (the rest of the build is the top CMakeLists.txt's, for both systems).
# The report walks frame links: each frame pointer must point at the saved link with the return
# address above it. With unwinding tables the x86-64 compiler places the frame pointer anywhere
# in the frame (as the system's unwinder allows), so the program is built without them; no
# code of its own throws or unwinds.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  add_compile_options(-fno-asynchronous-unwind-tables -fno-unwind-tables)
endif()

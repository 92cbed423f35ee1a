# The Windows build: the same program code over the Win32 platform layer, for x86-64 and i686.
if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|i686")
  message(FATAL_ERROR "the Windows program computes in the x87 80-bit format: x86-64 or i686 only")
endif()

add_compile_options(-Wall -Wextra -fno-omit-frame-pointer -mno-omit-leaf-frame-pointer)
function(cerchio_program_code target)
  target_compile_options(${target} PRIVATE -fno-exceptions)
endfunction()

add_subdirectory(platform/dwarf)

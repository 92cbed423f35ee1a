# The Windows build: the same program code over the Win32 platform layer, for x86-64 and i686.
if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|i686")
  message(FATAL_ERROR "the Windows program computes in the x87 80-bit format: x86-64 or i686 only")
endif()
set(CERCHIO_X87 ON)

add_compile_options(-Wall -Wextra -fno-omit-frame-pointer -mno-omit-leaf-frame-pointer)
# The report walks frame links: each frame pointer must point at the saved link with the return
# address above it. With unwinding tables the x86-64 compiler places the frame pointer anywhere
# in the frame (as the system's unwinder allows), so the program is built without them; no
# code of its own throws or unwinds.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  add_compile_options(-fno-asynchronous-unwind-tables -fno-unwind-tables)
endif()

add_subdirectory(fixed_text)
add_subdirectory(dwarf)
add_subdirectory(platform)
add_subdirectory(extended)
add_subdirectory(conversions)
add_subdirectory(console)
add_subdirectory(app)

# The program's version resource (VERSIONINFO), compiled by mingw-w64's windres: the product, the
# file and product version of CHANGELOG's first entry, LICENSE's copyright, the original file name.
enable_language(RC)
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright REGEX "^Copyright \\(c\\) " LIMIT_COUNT 1)
if(NOT copyright MATCHES "^Copyright \\(c\\) ([0-9]+) (.+)$")
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEAR HOLDER\"")
endif()
set(CERCHIO_COPYRIGHT_YEAR ${CMAKE_MATCH_1})
set(CERCHIO_COPYRIGHT_HOLDER ${CMAKE_MATCH_2})
string(REPLACE "." "," CERCHIO_VERSION_COMMAS "${CERCHIO_VERSION},0")
configure_file(${PROJECT_SOURCE_DIR}/cmake/windows_version.rc.in ${PROJECT_BINARY_DIR}/version.rc @ONLY)
target_sources(cerchio PRIVATE ${PROJECT_BINARY_DIR}/version.rc)

# The test-only program that provokes processor faults, for the Windows suite under Wine.
add_executable(fault_program ${PROJECT_SOURCE_DIR}/tests/faults/fault_program.cpp)
target_include_directories(fault_program PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(fault_program PRIVATE cerchio_app)
set_target_properties(fault_program PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
cerchio_program_code(fault_program)

# The Windows build: the same program code over the Win32 platform layer, for x86-64 and i686.
add_compile_options(-Wall -Wextra -fno-omit-frame-pointer ${CERCHIO_PORT_FRAME_OPTIONS})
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

# The test-only program that provokes processor faults, for the Windows suite under Wine.
add_executable(fault_program ${PROJECT_SOURCE_DIR}/tests/faults/fault_program.cpp)
cerchio_port_sources(fault_program tests/faults/fault_program)
target_include_directories(fault_program PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(fault_program PRIVATE cerchio_app)
set_target_properties(fault_program PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
cerchio_program_code(fault_program)

# The ports: each processor and system the program is built for, one row each. Everything that
# depends on the processor sits in files named for it (README.md, "Adding a processor"); this
# table names the rest: the family whose files a processor shares with another (the x86 decoder,
# the x87), the toolchain file of the preset that builds it, the emulator that runs its programs
# on this machine ("native" where they run as they are), the extended type it computes in (the
# x87's own, or the software type), where the report's walk finds the frames ("memory": in the
# frame records the code keeps on its stack; "embedder": on the stack of the embedder that runs
# the code, whose memory holds no frame links), the architecture of its Debian package ("-" on a
# system without one), and the compiler options the port's code relies on beyond
# -fno-omit-frame-pointer (comma-separated; "-" for none): those that make every routine keep the
# frame record the report's walk reads, and any other its files assume. A processor without a row
# is refused at configure time.
#
#   processor family  system   toolchain file                        emulator      extended  frames    package  options
set(CERCHIO_PORTS
    "x86_64    x86     Linux    -                                     native        x87       memory    amd64    -mno-omit-leaf-frame-pointer"
    "aarch64   aarch64 Linux    cmake/aarch64-linux-gnu.cmake         qemu-aarch64  software  memory    arm64    -mno-omit-leaf-frame-pointer"
    "riscv64   riscv64 Linux    cmake/riscv64-linux-gnu.cmake         qemu-riscv64  software  memory    riscv64  -mno-relax"
    "s390x     s390x   Linux    cmake/s390x-linux-gnu.cmake           qemu-s390x    software  memory    s390x    -mbackchain"
    "x86_64    x86     Windows  cmake/toolchains/mingw-x86_64.cmake   wine          x87       memory    -        -mno-omit-leaf-frame-pointer"
    "i686      x86     Windows  cmake/toolchains/mingw-i686.cmake     wine32        x87       memory    -        -mno-omit-leaf-frame-pointer"
    "wasm32    wasm32  Emscripten /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake node software embedder  - -"
)

# The concerns every port provides, each as a file <concern>_<system>_<processor>.cpp, or
# _<system>_<family>, _<processor> or _<family> where the system or the processor does not matter;
# the first that exists is the one built. Listed per system, by folder.
set(CERCHIO_PORT_CONCERNS_Linux
    app/runtime/jump_to_stop
    app/runtime/frame_record
    platform/fault_instruction
    platform/linux/signal_context
    platform/linux/main_stack_entry
    tests/faults/fault_program
    tests/faults/fault_system
)
set(CERCHIO_PORT_CONCERNS_Windows
    app/runtime/jump_to_stop
    app/runtime/frame_record
    platform/fault_instruction
    platform/windows/thread_context
    platform/windows/processor_state
    platform/windows/main_stack_entry
    tests/faults/fault_program
)
# WebAssembly under an embedder (Node.js or a web page): the system is the embedder's, whose
# layer is platform/wasm/; the one processor's files are the stop's entry, the fault program's
# part and the answers about fault instructions.
set(CERCHIO_PORT_CONCERNS_Emscripten
    app/runtime/jump_to_stop
    platform/fault_instruction
    tests/faults/fault_program
)
# Only where the software type is built: on 64-bit processors, and where it is the program's own.
set(CERCHIO_PORT_CONCERNS_SOFTWARE
    extended/soft_trap_call
)

# The aliases some systems give a processor.
function(cerchio_port_processor_name name out)
  if(name MATCHES "^(AMD64|amd64|x64)$")
    set(name x86_64)
  elseif(name MATCHES "^arm64$")
    set(name aarch64)
  elseif(EMSCRIPTEN)
    # emscripten's toolchain names its processor x86 for 32-bit code.
    set(name wasm32)
  endif()
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# Finds the row of `processor` on `system` and sets CERCHIO_PROCESSOR, CERCHIO_PROCESSOR_FAMILY,
# CERCHIO_PORT_TOOLCHAIN, CERCHIO_PORT_EMULATOR, CERCHIO_PORT_EXTENDED, CERCHIO_PORT_FRAMES,
# CERCHIO_PORT_DEBIAN_ARCHITECTURE and CERCHIO_PORT_FRAME_OPTIONS (a list); without a row, the
# configuration ends with what a port of it needs.
macro(cerchio_find_port processor system)
  cerchio_port_processor_name(${processor} _cerchio_processor)
  set(CERCHIO_PROCESSOR "")
  foreach(_cerchio_row IN LISTS CERCHIO_PORTS)
    string(REGEX REPLACE "[ ]+" ";" _cerchio_fields "${_cerchio_row}")
    list(GET _cerchio_fields 0 _cerchio_field_processor)
    list(GET _cerchio_fields 2 _cerchio_field_system)
    if(_cerchio_field_processor STREQUAL _cerchio_processor AND _cerchio_field_system STREQUAL ${system})
      set(CERCHIO_PROCESSOR ${_cerchio_processor})
      list(GET _cerchio_fields 1 CERCHIO_PROCESSOR_FAMILY)
      list(GET _cerchio_fields 3 CERCHIO_PORT_TOOLCHAIN)
      list(GET _cerchio_fields 4 CERCHIO_PORT_EMULATOR)
      list(GET _cerchio_fields 5 CERCHIO_PORT_EXTENDED)
      list(GET _cerchio_fields 6 CERCHIO_PORT_FRAMES)
      list(GET _cerchio_fields 7 CERCHIO_PORT_DEBIAN_ARCHITECTURE)
      list(GET _cerchio_fields 8 CERCHIO_PORT_FRAME_OPTIONS)
      if(CERCHIO_PORT_FRAME_OPTIONS STREQUAL "-")
        set(CERCHIO_PORT_FRAME_OPTIONS "")
      endif()
      string(REPLACE "," ";" CERCHIO_PORT_FRAME_OPTIONS "${CERCHIO_PORT_FRAME_OPTIONS}")
    endif()
  endforeach()
  if(CERCHIO_PROCESSOR STREQUAL "")
    string(TOLOWER ${system} _cerchio_system)
    set(_cerchio_needed "")
    foreach(_cerchio_concern IN LISTS CERCHIO_PORT_CONCERNS_${system} CERCHIO_PORT_CONCERNS_SOFTWARE)
      string(APPEND _cerchio_needed "\n  ${_cerchio_concern}_${_cerchio_system}_${_cerchio_processor}.cpp")
    endforeach()
    message(FATAL_ERROR "cerchio has no port for processor '${_cerchio_processor}' on ${system}: the table "
                        "CERCHIO_PORTS in cmake/ports.cmake has no row for it. A port is that row and its files "
                        "(README.md, \"Adding a processor\"), here (each may drop _${_cerchio_system} where the system "
                        "does not matter):${_cerchio_needed}")
  endif()
endmacro()

# The file of `concern` (a path from the top without the suffix) for the port being built, in
# `out`; the configuration ends when the port has none.
function(cerchio_port_file concern out)
  string(TOLOWER ${CMAKE_SYSTEM_NAME} system)
  set(tried "")
  foreach(suffix ${system}_${CERCHIO_PROCESSOR} ${system}_${CERCHIO_PROCESSOR_FAMILY} ${CERCHIO_PROCESSOR}
                 ${CERCHIO_PROCESSOR_FAMILY})
    set(candidate ${PROJECT_SOURCE_DIR}/${concern}_${suffix}.cpp)
    if(EXISTS ${candidate})
      set(${out} ${candidate} PARENT_SCOPE)
      return()
    endif()
    string(APPEND tried "\n  ${concern}_${suffix}.cpp")
  endforeach()
  message(FATAL_ERROR "the ${CERCHIO_PROCESSOR} port on ${CMAKE_SYSTEM_NAME} has no ${concern}: none of${tried}")
endfunction()

# Adds the port's file of each concern to `target`.
function(cerchio_port_sources target)
  foreach(concern ${ARGN})
    cerchio_port_file(${concern} file)
    target_sources(${target} PRIVATE ${file})
  endforeach()
endfunction()

# Checks that the port has a file for every concern of its system, so that a missing one is
# named at once, and defines for the whole build what the program code reads of the port.
function(cerchio_use_port)
  set(concerns ${CERCHIO_PORT_CONCERNS_${CMAKE_SYSTEM_NAME}})
  if(CMAKE_SIZEOF_VOID_P EQUAL 8 OR CERCHIO_PORT_EXTENDED STREQUAL "software")
    list(APPEND concerns ${CERCHIO_PORT_CONCERNS_SOFTWARE})
  endif()
  foreach(concern ${concerns})
    cerchio_port_file(${concern} file)
  endforeach()
  if(CERCHIO_PORT_EXTENDED STREQUAL "x87")
    set(x87 1)
    set(CERCHIO_X87 ON PARENT_SCOPE)
  elseif(CERCHIO_PORT_EXTENDED STREQUAL "software")
    set(x87 0)
    set(CERCHIO_X87 OFF PARENT_SCOPE)
  else()
    message(FATAL_ERROR "the extended type of the ${CERCHIO_PROCESSOR} port is x87 or software, not '${CERCHIO_PORT_EXTENDED}'")
  endif()
  add_compile_definitions(CERCHIO_EXTENDED_X87=${x87})
  # Where the embedder keeps the frames (WebAssembly: no frame links or return addresses in the
  # module's memory), the shared code asks it for them instead of reading frame records.
  if(CERCHIO_PORT_FRAMES STREQUAL "embedder")
    add_compile_definitions(CERCHIO_FRAMES_FROM_EMBEDDER=1)
  elseif(NOT CERCHIO_PORT_FRAMES STREQUAL "memory")
    message(FATAL_ERROR "the frames of the ${CERCHIO_PROCESSOR} port are in memory or with the embedder, not '${CERCHIO_PORT_FRAMES}'")
  endif()
  # A processor's own 128-by-64-bit division, where it has one; the others divide as C++ does.
  foreach(suffix ${CERCHIO_PROCESSOR} ${CERCHIO_PROCESSOR_FAMILY})
    if(EXISTS ${PROJECT_SOURCE_DIR}/extended/wide_divide_${suffix}.h)
      add_compile_definitions(CERCHIO_WIDE_DIVIDE_HEADER="extended/wide_divide_${suffix}.h")
      break()
    endif()
  endforeach()
endfunction()

# The WebAssembly build (emscripten): the same program code over the embedder's platform layer
# (platform/wasm/), with the software extended arithmetic, as two programs from the same objects:
#   build-web/cerchio.js (and cerchio.wasm) for Node.js, reading and writing the process's own
#   descriptors;
#   build-web/site/, the static folder of the web page, whose console is a terminal in the page.
set(embedder ${PROJECT_SOURCE_DIR}/platform/wasm)
# What both programs need of the embedder: the module's own bytes for the source positions, its
# stack for the frames, the trap caught and turned into the stop. -g keeps the DWARF sections in
# the module, which the report reads as it reads an ELF or PE file's.
set(web_link_options
  -g -O2
  -sEXIT_RUNTIME=1
  -sFILESYSTEM=0
  "-sEXPORTED_FUNCTIONS=['_main','_cerchio_wasm_trap']"
  --js-library=${embedder}/embedder.js
  --pre-js=${embedder}/embedder_pre.js)
set(web_link_depends ${embedder}/embedder.js ${embedder}/embedder_pre.js)

# A program for Node.js: standard input and output are the process's own descriptors.
function(cerchio_node_program target)
  target_link_options(${target} PRIVATE ${web_link_options} -sENVIRONMENT=node
    --js-library=${embedder}/host_node.js --pre-js=${embedder}/node_pre.js)
  set_target_properties(${target} PROPERTIES
    LINK_DEPENDS "${web_link_depends};${embedder}/host_node.js;${embedder}/node_pre.js")
endfunction()
cerchio_node_program(cerchio)

# The page's program: one module instance per run; a read of standard input waits for the user's
# line through Asyncify, which unwinds the module's stack to the page's event loop and rewinds it
# when the line is there, so the folder needs no special headers from its host.
add_executable(cerchio_page ${PROJECT_SOURCE_DIR}/app/cerchio.cpp)
target_link_libraries(cerchio_page PRIVATE cerchio_app)
cerchio_program_code(cerchio_page)
target_link_options(cerchio_page PRIVATE ${web_link_options}
  -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createCerchio
  -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=['cerchio_host_read']"
  --js-library=${embedder}/host_page.js --pre-js=${embedder}/page_pre.js)
set_target_properties(cerchio_page PROPERTIES
  OUTPUT_NAME cerchio RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/site
  LINK_DEPENDS "${web_link_depends};${embedder}/host_page.js;${embedder}/page_pre.js")

# The rest of the static folder: the page, and the terminal from the npm package pinned by
# web/package-lock.json (installed by make setup into web/node_modules), served from the folder
# itself.
set(page_sources ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/page.js ${PROJECT_SOURCE_DIR}/web/page.css)
set(xterm ${PROJECT_SOURCE_DIR}/web/node_modules/@xterm/xterm)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/site/index.html ${PROJECT_BINARY_DIR}/site/xterm.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/site
  COMMAND ${CMAKE_COMMAND} -E copy ${page_sources} ${PROJECT_BINARY_DIR}/site/
  COMMAND ${CMAKE_COMMAND} -E copy ${xterm}/lib/xterm.js ${xterm}/css/xterm.css ${xterm}/LICENSE ${PROJECT_BINARY_DIR}/site/
  COMMAND ${CMAKE_COMMAND} -E rename ${PROJECT_BINARY_DIR}/site/LICENSE ${PROJECT_BINARY_DIR}/site/xterm-LICENSE
  DEPENDS ${page_sources} ${xterm}/lib/xterm.js ${xterm}/css/xterm.css
  VERBATIM)
add_custom_target(page ALL DEPENDS ${PROJECT_BINARY_DIR}/site/index.html ${PROJECT_BINARY_DIR}/site/xterm.js cerchio_page)

# The test-only program that provokes each trap WebAssembly has, for the Node suites; never shipped.
add_executable(fault_program ${PROJECT_SOURCE_DIR}/tests/faults/fault_program.cpp
                             ${PROJECT_SOURCE_DIR}/tests/faults/soft_unit_faults.cpp)
cerchio_port_sources(fault_program tests/faults/fault_program)
target_include_directories(fault_program PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(fault_program PRIVATE cerchio_app)
cerchio_program_code(fault_program)
cerchio_node_program(fault_program)

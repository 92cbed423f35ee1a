# Two builds of one commit, from checkouts at different paths, give the same bytes. The only path
# a program records is where its sources were (in the debug information and in assertion texts):
# it is recorded relative to the checkout's top ("app/cerchio.cpp"), and the build folder, where
# the compiler runs, as "." (the compilation's directory), so that a tool that joins the two
# (addr2line: "./app/cerchio.cpp") names the file from the top too. The later mapping is the one
# that applies to a path under both. The report names a source file without its directory, so what
# it prints does not change.
# Compilers that a custom command runs (the test probes' cross compilers) take the same flags, so
# that the probes' bytes, which the damaged-file tests scribble over at fixed offsets, are the same
# at every checkout path too.
set(CERCHIO_PATH_MAP_FLAGS -ffile-prefix-map=${PROJECT_SOURCE_DIR}/= -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
add_compile_options(${CERCHIO_PATH_MAP_FLAGS})

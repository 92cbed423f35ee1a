# Two builds of one commit, from checkouts at different paths, give the same bytes. The only path
# a program records is where its sources were (in the debug information and in assertion texts):
# it is recorded relative to the checkout's top. The report names a source file without its
# directory, so what it prints does not change.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)

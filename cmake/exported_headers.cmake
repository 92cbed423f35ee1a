# Each library exports the headers of its own folder and nothing else. Headers are named from the
# project's top ("platform/handles.h"), so a library's include directory is a folder of the build
# that holds one link, to the library's own source folder, under that folder's name; a source
# that includes a header of a library it does not link finds no such file.
#
# The debug information records a header by the path it was found at: the link's folder is
# mapped back to the project's top, so every header keeps the path it has when named from there
# (given after the top's own mapping, this one is the one that applies).
set(CERCHIO_HEADER_ROOTS ${PROJECT_BINARY_DIR}/headers)

# `scope`: PUBLIC for a library with sources, INTERFACE for one of headers alone.
function(cerchio_export_headers target scope folder)
  set(root ${CERCHIO_HEADER_ROOTS}/${target})
  cmake_path(GET folder PARENT_PATH parent)
  file(MAKE_DIRECTORY ${root}/${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
  target_compile_options(${target} ${scope} -ffile-prefix-map=${root}/=)
endfunction()

# Who releases cerchio and where its users find it and report bugs: the one place these are set,
# for the Debian packages (Maintainer, Homepage, the copyright file's Upstream-Contact), the manual
# page and the Windows zips' read-me.
#
# PLACEHOLDERS, not real addresses: whoever releases cerchio puts the release's own here (the
# names under the reserved .example domain reach no one).
set(CERCHIO_MAINTAINER "cerchio maintainers <maintainers@cerchio.example>")
set(CERCHIO_HOMEPAGE "https://cerchio.example/")
set(CERCHIO_BUG_ADDRESS "bugs@cerchio.example")
# Run as a script (`cmake -P cmake/contact.cmake`) it prints the three, one "Name: value" a line,
# for the packaging's tests.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  foreach(line "Maintainer: ${CERCHIO_MAINTAINER}" "Homepage: ${CERCHIO_HOMEPAGE}" "Bugs: ${CERCHIO_BUG_ADDRESS}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${line}")
  endforeach()
endif()

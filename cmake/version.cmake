# The one place the version comes from: the first entry of CHANGELOG, "cerchio X.Y.Z (YYYY-MM-DD)".
# Read before project(), for the project, the packages, the manual page and the zips' read-me.
# Run as a script (`cmake -P cmake/version.cmake`) it prints "X.Y.Z YYYY-MM-DD" for the packaging.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../CHANGELOG cerchio_changelog_head LIMIT_COUNT 1)
if(NOT cerchio_changelog_head MATCHES "^cerchio ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9]+-[0-9]+-[0-9]+)\\)$")
  message(FATAL_ERROR "CHANGELOG must begin with the line \"cerchio X.Y.Z (YYYY-MM-DD)\", not \"${cerchio_changelog_head}\"")
endif()
set(CERCHIO_VERSION ${CMAKE_MATCH_1})
set(CERCHIO_RELEASE_DATE ${CMAKE_MATCH_2})
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${CERCHIO_VERSION} ${CERCHIO_RELEASE_DATE}")
endif()

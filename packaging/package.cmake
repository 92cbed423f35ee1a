# What `cmake --install` puts under the prefix besides the program itself, and the Debian
# package that `cpack -G DEB` makes from the same install rules.
include(GNUInstallDirs)

install(FILES ${PROJECT_SOURCE_DIR}/doc/cerchio.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CERCHIO_MAINTAINER "cerchio maintainers <maintainers@users.noreply.c-seed-57d8dc77.example>"
    CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cerchio)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "cerchio maintainers")
set(CPACK_PACKAGE_CONTACT "${CERCHIO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "circle area and perimeter calculator with an Italian console dialogue")
set(CPACK_PACKAGE_DESCRIPTION
    "cerchio asks for the radius of a circle, prints its area and perimeter with three
decimals, and asks whether to compute again. It carries its own small runtime:
buffered text channels on the standard handles, conversions between reals and
decimal text computed in the x87 80-bit format, overflow that traps, and a
numbered run-time error report with a backtrace that names source lines.")

# The program reads its own debug information at run time to name source lines in its
# run-time error report: the installed binary must keep it.
set(CPACK_STRIP_FILES OFF)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CERCHIO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends are worked out from the binary by dpkg-shlibdeps, except libdw1: the program opens it
# only when a run-time error report names source lines, so the binary does not list it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libdw1")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)

# What `cmake --install` puts under the prefix besides the program itself, and the texts of the
# release packages (`make dist`, scripts/dist), each stamped with the version of CHANGELOG's first
# entry: the manual page, the Debian control file of this build's architecture, and the Windows
# zips' read-me.
include(GNUInstallDirs)

set(CERCHIO_MAINTAINER "cerchio maintainers <maintainers@users.noreply.c-seed-57d8dc77.example>"
    CACHE STRING "Maintainer named in the Debian package")
# The Debian package's own revision of the upstream release: the package's version is
# <upstream>-<revision>, as for any package of upstream software, so that its Debian changelog
# (changelog.Debian.gz) stands beside the upstream one (changelog.gz).
set(CERCHIO_DEBIAN_REVISION 1)
set(CERCHIO_DEBIAN_VERSION ${CERCHIO_VERSION}-${CERCHIO_DEBIAN_REVISION})
# The port's row (cmake/ports.cmake) names it.
set(CERCHIO_DEBIAN_ARCHITECTURE ${CERCHIO_PORT_DEBIAN_ARCHITECTURE})

set(packaging ${PROJECT_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/doc/cerchio.1 ${packaging}/cerchio.1 @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/control.in ${packaging}/control @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in ${packaging}/README.txt @ONLY)

install(FILES ${packaging}/cerchio.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

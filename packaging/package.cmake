# What `cmake --install` puts under the prefix besides the program itself, and the texts of the
# release packages (`make dist`, scripts/dist), each stamped with the version of CHANGELOG's first
# entry: the manual page, the Debian control file of this build's architecture, and the Windows
# zips' read-me (the read-me and the manual for Windows in one text, rendered by zip.sh).
include(GNUInstallDirs)
include(${PROJECT_SOURCE_DIR}/cmake/contact.cmake)
# The Debian package's own revision of the upstream release: the package's version is
# <upstream>-<revision>, as for any package of upstream software, so that its Debian changelog
# (changelog.Debian.gz) stands beside the upstream one (changelog.gz).
set(CERCHIO_DEBIAN_REVISION 1)
set(CERCHIO_DEBIAN_VERSION ${CERCHIO_VERSION}-${CERCHIO_DEBIAN_REVISION})
# The port's row (cmake/ports.cmake) names it.
set(CERCHIO_DEBIAN_ARCHITECTURE ${CERCHIO_PORT_DEBIAN_ARCHITECTURE})

# The sections that the manual page and the Windows read-me share, as @CERCHIO_DOC_<NAME>@ in both.
foreach(section description dialogue numbers layout buffering exit-status report addr2line license)
  set(file ${PROJECT_SOURCE_DIR}/doc/common/${section}.roff)
  string(TOUPPER "${section}" name)
  string(REPLACE "-" "_" name "${name}")
  file(READ ${file} CERCHIO_DOC_${name})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
endforeach()

set(packaging ${PROJECT_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/doc/cerchio.1 ${packaging}/cerchio.1 @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/control.in ${packaging}/control @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/README-windows.roff ${packaging}/README-windows.roff @ONLY)
file(WRITE ${packaging}/upstream-contact "${CERCHIO_BUG_ADDRESS}\n")

install(FILES ${packaging}/cerchio.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

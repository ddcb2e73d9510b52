# cpack -G DEB: two packages Debian's lintian accepts, one for each install
# component: runslice, the program (`program`), whose Depends is worked out
# from the libraries the binary links, and librunslice-dev, the library
# (`dev`, cmake/library.cmake), which needs the SDL development packages its
# pkg-config and CMake files name. The documentation Debian requires in each
# (copyright, changelog) is made from LICENSE and CHANGELOG.md.
set(RUNSLICE_MAINTAINER "runslice authors <runslice@users.noreply.github.com>"
    CACHE STRING "Maintainer of the Debian package: Name <address>")

set(doc ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
set(debian ${PROJECT_BINARY_DIR}/debian)
debian_changelog(${debian}/changelog "${RUNSLICE_MAINTAINER}")
# Gzipped here, not by a target: an install of the library alone (its
# targets built, component dev) ships it too.
execute_process(COMMAND gzip -9nc changelog OUTPUT_FILE changelog.gz WORKING_DIRECTORY ${debian}
                COMMAND_ERROR_IS_FATAL ANY)

# DEP-5 copyright: LICENSE's notice as the Copyright field, its text as the
# licence's, blank lines written as " ." (Debian's continuation form).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "^Copyright \\(c\\) ([^\n]+)\n\n(.+[^\n])\n*$")
  message(FATAL_ERROR "LICENSE does not open with its copyright notice and a blank line")
endif()
set(notice "${CMAKE_MATCH_1}")
string(REPLACE "\n\n" "\n.\n" text "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " text " ${text}")
file(WRITE ${debian}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: ${PROJECT_NAME}\nSource: ${PROJECT_HOMEPAGE_URL}\n\n"
     "Files: *\nCopyright: ${notice}\nLicense: Zlib\n${text}\n")

install(FILES ${debian}/copyright ${debian}/changelog.gz DESTINATION ${doc})
install(FILES ${debian}/copyright ${debian}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/librunslice-dev
        COMPONENT dev)
# dh_strip's sections too: the C runtime's objects bring a .comment of their own.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment --remove-section=.note
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/runslice\"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()")

set(CPACK_PACKAGE_CONTACT "${RUNSLICE_MAINTAINER}")
set(CPACK_DEB_COMPONENT_INSTALL ON)
# Each package's description opens with its own synopsis line (CPack would
# put the one summary before both).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME runslice)
list(JOIN RUNSLICE_ABOUT "\n.\n" about)
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "${PROJECT_DESCRIPTION}\n${about}")
set(CPACK_DEBIAN_PROGRAM_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME librunslice-dev)
set(CPACK_DEBIAN_DEV_DESCRIPTION "exact, clipped run-slice lines on SDL 1.2 and SDL2 surfaces
A C library of one call, runslice_line, that draws a line on a 32-bit SDL
surface with Bresenham's run-slice algorithm: exactly the pixels nearest
the ideal line, inside the surface's clip rectangle, for endpoints anywhere
in int, in a pixel value the caller maps.
.
This package holds its header and its static libraries for SDL 1.2 and for
SDL2, with their pkg-config files (runslice-sdl12, runslice-sdl2) and CMake
package (find_package(runslice), targets runslice::sdl12 and runslice::sdl2).")
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "libsdl1.2-dev, libsdl2-dev")
if(NOT TARGET runslice_sdl2)  # and says so as it packs (CMakeLists.txt says so at configure time)
  set(CPACK_COMPONENTS_ALL program)
  file(WRITE ${PROJECT_BINARY_DIR}/cpack_no_dev.cmake
       "message(WARNING \"librunslice-dev not made: this build found no SDL2 (libsdl2-dev)\")\n")
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/cpack_no_dev.cmake)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_STRIP_FILES ON)
configure_file(${CMAKE_CURRENT_LIST_DIR}/package_date.cmake.in ${PROJECT_BINARY_DIR}/package_date.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/package_date.cmake)
include(CPack)

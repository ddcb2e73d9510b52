# cpack -G DEB: a package Debian's lintian accepts. Depends is worked out
# from the libraries the binary links; the documentation Debian requires
# (copyright, changelog) is made from LICENSE and CHANGELOG.md.
set(RUNSLICE_MAINTAINER "runslice authors <runslice@users.noreply.github.com>"
    CACHE STRING "Maintainer of the Debian package: Name <address>")

set(doc ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
set(debian ${PROJECT_BINARY_DIR}/debian)
debian_changelog(${debian}/changelog "${RUNSLICE_MAINTAINER}")
add_custom_command(OUTPUT ${debian}/changelog.gz COMMAND gzip -9nc changelog > changelog.gz
                   WORKING_DIRECTORY ${debian} DEPENDS ${debian}/changelog)
add_custom_target(debian_docs ALL DEPENDS ${debian}/changelog.gz)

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
# dh_strip's sections too: the C runtime's objects bring a .comment of their own.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment --remove-section=.note
                  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/runslice\"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()")

set(CPACK_PACKAGE_CONTACT "${RUNSLICE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# CPack puts the summary first as the synopsis; this is the text below it.
list(JOIN RUNSLICE_ABOUT "\n.\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
get_directory_property(RUNSLICE_RELEASE_DATE DIRECTORY app DEFINITION RUNSLICE_RELEASE_DATE)
configure_file(${CMAKE_CURRENT_LIST_DIR}/package_date.cmake.in ${PROJECT_BINARY_DIR}/package_date.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/package_date.cmake)
include(CPack)

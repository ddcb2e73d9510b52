# The project's changelog, CHANGELOG.md, read once at configure time and
# written out in the forms that ship: Debian's changelog and AppStream's
# release list. Versions are "## VERSION (YYYY-MM-DD)" headings, newest
# first; their items are "- " lines, continued on lines indented by two.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md changelog_lines ENCODING UTF-8)

# RUNSLICE_RELEASE_DATE: the newest version's date, which must be the
# project's version; the manual page and the package's fallback date read it.
foreach(line IN LISTS changelog_lines)
  if(line MATCHES "^## ([^ ]+) \\(([0-9-]+)\\)$")
    if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
      message(FATAL_ERROR "CHANGELOG.md's newest version is ${CMAKE_MATCH_1}, the project's ${PROJECT_VERSION}")
    endif()
    set(RUNSLICE_RELEASE_DATE ${CMAKE_MATCH_2})
    break()
  endif()
endforeach()
if(NOT RUNSLICE_RELEASE_DATE)
  message(FATAL_ERROR "CHANGELOG.md has no \"## VERSION (DATE)\" heading")
endif()

# debian_changelog(OUT MAINTAINER): a native package's changelog, one entry
# a version, dated at 00:00 UTC of the version's day.
function(debian_changelog out maintainer)
  set(text "")
  set(version "")
  foreach(line IN LISTS changelog_lines)
    if(line MATCHES "^## ([^ ]+) \\(([0-9-]+)\\)$")
      if(version)
        string(APPEND text "\n -- ${maintainer}  ${date}\n\n")
      endif()
      set(version ${CMAKE_MATCH_1})
      execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_2} 00:00:00 UTC" OUTPUT_VARIABLE date
                      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      string(APPEND text "${PROJECT_NAME} (${version}) unstable; urgency=medium\n\n")
    elseif(version AND line MATCHES "^- (.*)$")
      string(APPEND text "  * ${CMAKE_MATCH_1}\n")
    elseif(version AND line MATCHES "^  (.*)$")
      string(APPEND text "    ${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
  if(NOT version)
    message(FATAL_ERROR "CHANGELOG.md has no \"## VERSION (DATE)\" heading")
  endif()
  string(APPEND text "\n -- ${maintainer}  ${date}\n")
  file(WRITE ${out} "${text}")
endfunction()

# appstream_releases(VAR): <release> elements, newest first.
function(appstream_releases var)
  set(xml "")
  foreach(line IN LISTS changelog_lines)
    if(line MATCHES "^## ([^ ]+) \\(([0-9-]+)\\)$")
      string(APPEND xml "    <release version=\"${CMAKE_MATCH_1}\" date=\"${CMAKE_MATCH_2}\"/>\n")
    endif()
  endforeach()
  string(STRIP "${xml}" xml)
  set(${var} "    ${xml}" PARENT_SCOPE)
endfunction()

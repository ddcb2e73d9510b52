# The project's changelog, CHANGELOG.md, read once at configure time and
# written out in the forms that ship: Debian's changelog and AppStream's
# release list. Versions are "## VERSION (YYYY-MM-DD)" headings, newest
# first; their items are "- " lines, continued on lines indented by two.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md changelog_lines ENCODING UTF-8)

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

# appstream_releases(VAR DATE-VAR): <release> elements, newest first, and the
# newest version's date; fails unless the newest version is the project's.
function(appstream_releases var date_var)
  set(xml "")
  foreach(line IN LISTS changelog_lines)
    if(line MATCHES "^## ([^ ]+) \\(([0-9-]+)\\)$")
      if(NOT xml AND NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
        message(FATAL_ERROR "CHANGELOG.md's newest version is ${CMAKE_MATCH_1}, the project's ${PROJECT_VERSION}")
      endif()
      if(NOT xml)
        set(${date_var} ${CMAKE_MATCH_2} PARENT_SCOPE)
      endif()
      string(APPEND xml "    <release version=\"${CMAKE_MATCH_1}\" date=\"${CMAKE_MATCH_2}\"/>\n")
    endif()
  endforeach()
  string(STRIP "${xml}" xml)
  set(${var} "    ${xml}" PARENT_SCOPE)
endfunction()

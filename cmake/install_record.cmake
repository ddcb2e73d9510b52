# The uninstall's record of one install, kept in the build folder under
# install-records/, one file a destination (DESTDIR and prefix): the files
# `cmake --install` put in place and the directories it made, written as
# real paths (DESTDIR in front, as the install writes them). Nothing else
# writes it: a package's staged install (cpack) has a DESTDIR and so a
# record of its own, and a second install into one destination adds to the
# first's record. Lines:
#   destdir DESTDIR   prefix PREFIX   file PATH   made DIRECTORY
# Included by the install script (CMakeLists.txt): runslice_record_begin
# before the first file is installed, runslice_record_end after the last.

cmake_policy(VERSION 3.25)  # the install script sets none

# The record's file and the destination's real path, for this DESTDIR and
# prefix.
macro(runslice_record_names records)
  set(destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  string(SHA1 key "$ENV{DESTDIR}\n${CMAKE_INSTALL_PREFIX}")
  set(record "${records}/${key}.txt")
  set(before "${records}/${key}.before")
endmacro()

# Before anything is installed: the directories that exist where the files
# go. Above the destination, those up to the first folder that exists are
# made by this install; under it, every directory already there is listed
# (symbolic links followed, as the install follows them).
function(runslice_record_begin records)
  runslice_record_names("${records}")
  file(MAKE_DIRECTORY "${records}")
  set(made "")
  set(d "${destination}")
  while(NOT IS_DIRECTORY "${d}")
    list(APPEND made "made ${d}")
    get_filename_component(parent "${d}" DIRECTORY)
    if(parent STREQUAL d)
      break()
    endif()
    set(d "${parent}")
  endwhile()
  list(JOIN made "\n" made)
  file(WRITE "${before}.above" "${made}")
  if(IS_DIRECTORY "${destination}")
    execute_process(COMMAND find -L "${destination}" -type d OUTPUT_FILE "${before}" ERROR_QUIET)
  else()
    file(WRITE "${before}" "")
  endif()
endfunction()

# After the last file: the files installed now and the directories above
# them, up to the destination, that were not there before, added to what an
# earlier install into the same destination recorded.
function(runslice_record_end records)
  runslice_record_names("${records}")
  if(NOT EXISTS "${before}")
    message(FATAL_ERROR "the install record was not begun: ${before} is missing")
  endif()
  file(STRINGS "${before}" existed)
  file(STRINGS "${before}.above" lines)
  if(EXISTS "${record}")
    file(STRINGS "${record}" earlier)
    list(APPEND lines ${earlier})
  endif()
  foreach(f IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    set(f "$ENV{DESTDIR}${f}")
    string(FIND "${f}" "${destination}/" at)
    if(NOT at EQUAL 0)  # an absolute DESTINATION: not the uninstall's to remove
      continue()
    endif()
    list(APPEND lines "file ${f}")
    get_filename_component(d "${f}" DIRECTORY)
    while(NOT d IN_LIST existed)
      string(FIND "${d}/" "${destination}/" at)
      if(NOT at EQUAL 0)
        break()
      endif()
      list(APPEND lines "made ${d}")
      get_filename_component(d "${d}" DIRECTORY)
    endwhile()
  endforeach()
  list(FILTER lines EXCLUDE REGEX "^(destdir|prefix) ")
  list(REMOVE_DUPLICATES lines)
  list(SORT lines)
  list(JOIN lines "\n" lines)
  file(WRITE "${record}" "destdir $ENV{DESTDIR}\nprefix ${CMAKE_INSTALL_PREFIX}\n${lines}\n")
  file(REMOVE "${before}" "${before}.above")
endfunction()

# The uninstall's record of one install, kept in the build folder under
# install-records/, one file a destination (DESTDIR and prefix): the files
# `cmake --install` put in place and the directories it made. Each path is
# written as the install wrote it, DESTDIR in front, byte for byte (any
# letters, `;`, `[`, spaces; a name holding a newline is refused before
# anything is installed), and each is followed by its real path then
# (symbolic links resolved), which the uninstall checks it still leads to.
# A relative DESTDIR is recorded as the absolute folder it named. Lines:
#   destdir DESTDIR   prefix PREFIX   file SHA256 PATH   made DIRECTORY   real PATH
# Entries are written as each file is installed (a watch on the install's
# manifest), so an install that stops half-way is recorded for what it put
# in place. Nothing else writes it: a package's staged install (cpack) has a
# DESTDIR and so a record of its own, and a second install into one
# destination adds to the first's record. Installs from one build, and
# their uninstalls, take turns (a lock on the records' folder).
# Included by the install script (CMakeLists.txt): runslice_record_begin
# before the first file is installed, runslice_record_end after the last.

cmake_policy(VERSION 3.25)  # the install script sets none

# Before anything is installed: the lock, the record opened, and the
# directories that exist where the files go. Above the destination, those
# up to the first folder that exists are made by this install; under it,
# every directory already there is noted (symbolic links followed, as the
# install follows them), each on a line of its own.
function(runslice_record_begin records)
  set(destdir "$ENV{DESTDIR}")
  string(REGEX REPLACE "/+$" "" prefix "${CMAKE_INSTALL_PREFIX}")
  if("${destdir}${CMAKE_INSTALL_PREFIX}" MATCHES "[\n\r]")
    message(FATAL_ERROR "Not installed: the uninstall's record cannot hold a name with a line break, "
                        "as DESTDIR (${destdir}) or the prefix (${CMAKE_INSTALL_PREFIX}) has")
  endif()
  if(NOT "${destdir}" STREQUAL "")
    # Relative to the folder the install runs in, as the install takes it.
    runslice_resolved("${destdir}" destdir)
  endif()
  set(destination "${destdir}${prefix}")
  file(MAKE_DIRECTORY "${records}")
  # Held until this process ends. cpack installs each component in one
  # process: a lock it holds already is its own.
  file(LOCK "${records}/lock" GUARD PROCESS RESULT_VARIABLE locked)
  if(NOT locked EQUAL 0 AND NOT locked MATCHES "already locked")
    message(FATAL_ERROR "cannot lock the install records in ${records}: ${locked}")
  endif()
  string(SHA1 key "${destdir}\n${CMAKE_INSTALL_PREFIX}")
  set(record "${records}/${key}.txt")
  if(NOT EXISTS "${record}")
    file(WRITE "${record}" "destdir ${destdir}\nprefix ${CMAKE_INSTALL_PREFIX}\n")
  endif()
  set(above "\n")
  set(d "${destination}")
  while(NOT IS_DIRECTORY "${d}")
    string(APPEND above "${d}\n")
    get_filename_component(parent "${d}" DIRECTORY)
    if("${parent}" STREQUAL "${d}")
      break()
    endif()
    set(d "${parent}")
  endwhile()
  set(existed "\n")
  if(IS_DIRECTORY "${destination}")
    execute_process(COMMAND find -L "${destination}" -type d OUTPUT_VARIABLE existed ERROR_QUIET)
    set(existed "\n${existed}")
  endif()
  string(LENGTH "${CMAKE_INSTALL_MANIFEST_FILES}" seen)
  set_property(GLOBAL PROPERTY runslice_install_record "${record}")
  set_property(GLOBAL PROPERTY runslice_install_destdir "${destdir}")
  set_property(GLOBAL PROPERTY runslice_install_destination "${destination}")
  set_property(GLOBAL PROPERTY runslice_install_above "${above}")
  set_property(GLOBAL PROPERTY runslice_install_existed "${existed}")
  set_property(GLOBAL PROPERTY runslice_install_seen "${seen}")
  variable_watch(CMAKE_INSTALL_MANIFEST_FILES runslice_record_installed)
endfunction()

# runslice_resolved(PATH VAR): PATH absolute, every symbolic link in it
# resolved, whether it exists or not (realpath -m: file(REAL_PATH) misreads
# a name holding `;`). A relative one is taken from this process's folder.
function(runslice_resolved path var)
  execute_process(COMMAND realpath -m -- "${path}" OUTPUT_VARIABLE real COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "\n$" "" real "${real}")  # only realpath's own: a name may end in a space
  set(${var} "${real}" PARENT_SCOPE)
endfunction()

# runslice_real_path(PATH VAR): the real path the record notes beside each
# entry, and the uninstall compares: PATH resolved, but for a last name
# that is not a directory (a link installed is the link).
function(runslice_real_path path var)
  if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
    runslice_resolved("${path}" real)
  else()
    get_filename_component(parent "${path}" DIRECTORY)
    get_filename_component(name "${path}" NAME)
    runslice_resolved("${parent}" real)
    string(APPEND real "/${name}")
  endif()
  set(${var} "${real}" PARENT_SCOPE)
endfunction()

# runslice_contents_hash(PATH VAR): the SHA-256 of a file's contents, or of
# a symbolic link's target: what the uninstall compares to tell a changed file.
function(runslice_contents_hash path var)
  if(IS_SYMLINK "${path}")
    file(READ_SYMLINK "${path}" target)
    string(SHA256 hash "link ${target}")
  else()
    file(SHA256 "${path}" hash)
  endif()
  set(${var} "${hash}" PARENT_SCOPE)
endfunction()

# The watch: called each time the install adds files to its manifest, with
# the whole manifest. The manifest is a list of the installed paths
# (without DESTDIR) whose `;` are the names' own too: it is cut at each `;`
# that starts a path under the prefix, never split as a list.
function(runslice_record_installed variable access manifest)
  if(NOT access STREQUAL "MODIFIED_ACCESS")
    return()
  endif()
  foreach(p record destdir destination above existed seen)
    get_property(${p} GLOBAL PROPERTY runslice_install_${p})
  endforeach()
  string(LENGTH "${manifest}" length)
  string(SUBSTRING "${manifest}" ${seen} -1 new)
  set_property(GLOBAL PROPERTY runslice_install_seen ${length})
  string(REGEX REPLACE "/+$" "" prefix "${CMAKE_INSTALL_PREFIX}")
  string(REGEX REPLACE "^;" "" new "${new}")
  set(lines "")
  # The folders above the destination, made before the first file.
  string(REGEX REPLACE "^\n" "" above "${above}")
  while(NOT "${above}" STREQUAL "")
    string(FIND "${above}" "\n" at)
    string(SUBSTRING "${above}" 0 ${at} d)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${above}" ${at} -1 above)
    if(IS_DIRECTORY "${d}")
      runslice_real_path("${d}" real)
      string(APPEND lines "made ${d}\nreal ${real}\n")
      string(APPEND existed "${d}\n")
    endif()
  endwhile()
  set_property(GLOBAL PROPERTY runslice_install_above "")
  while(NOT "${new}" STREQUAL "")
    string(FIND "${new}" ";${prefix}/" at)
    if(at EQUAL -1)
      set(entry "${new}")
      set(new "")
    else()
      string(SUBSTRING "${new}" 0 ${at} entry)
      math(EXPR at "${at} + 1")
      string(SUBSTRING "${new}" ${at} -1 new)
    endif()
    string(FIND "${entry}" "${prefix}/" at)
    set(f "${destdir}${entry}")
    if(NOT at EQUAL 0 OR IS_DIRECTORY "${f}" OR NOT (EXISTS "${f}" OR IS_SYMLINK "${f}"))
      continue()  # an absolute DESTINATION: not the uninstall's to remove
    endif()
    runslice_contents_hash("${f}" hash)
    runslice_real_path("${f}" real)
    string(APPEND lines "file ${hash} ${f}\nreal ${real}\n")
    get_filename_component(d "${f}" DIRECTORY)
    while(TRUE)
      string(FIND "${existed}" "\n${d}\n" there)
      string(FIND "${d}/" "${destination}/" under)
      if(NOT there EQUAL -1 OR NOT under EQUAL 0)
        break()
      endif()
      runslice_real_path("${d}" real)
      string(APPEND lines "made ${d}\nreal ${real}\n")
      string(APPEND existed "${d}\n")
      get_filename_component(d "${d}" DIRECTORY)
    endwhile()
  endwhile()
  set_property(GLOBAL PROPERTY runslice_install_existed "${existed}")
  file(APPEND "${record}" "${lines}")
endfunction()

# After the last file: the record is whole already; this checks it was begun.
function(runslice_record_end records)
  get_property(record GLOBAL PROPERTY runslice_install_record)
  if(NOT record)
    message(FATAL_ERROR "the install record was not begun: nothing in ${records} notes this install")
  endif()
endfunction()

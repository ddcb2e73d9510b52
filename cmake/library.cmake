# What installs with the library (component `dev`, the -dev package): the
# header, each series' archive, and how a build finds it: pkg-config's
# runslice-SERIES.pc and CMake's find_package(runslice), whose imported
# targets are runslice::SERIES. Both find the prefix from where they lie, so
# one install works wherever it is put (cmake --install --prefix); the
# pkg-config files installed under /usr (the package, cpack) say
# prefix=/usr instead, so that pkg-config knows its own system folders in
# them and drops them from the flags (a -L/usr/lib/... would put the
# system's SDL ahead of a user's own).
include(CMakePackageConfigHelpers)
set(RUNSLICE_SERIES "")
foreach(series sdl12 sdl2)
  if(TARGET runslice_${series})
    list(APPEND RUNSLICE_SERIES ${series})
  endif()
endforeach()
set(out ${PROJECT_BINARY_DIR}/library)  # the files made here
set(cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/runslice)
set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH pc_up /prefix/${pc_dir} /prefix)
string(REGEX REPLACE "/$" "" pc_up ${pc_up})
set(requires_sdl12 sdl)  # Debian's libsdl1.2-dev names its file sdl.pc
set(requires_sdl2 sdl2)
install(FILES ${PROJECT_SOURCE_DIR}/raster/runslice.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev)
foreach(series IN LISTS RUNSLICE_SERIES)
  install(TARGETS runslice_${series} EXPORT runslice-${series} ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev)
  # Stripped as Debian's dh_strip strips an archive, for the package.
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND ${CMAKE_STRIP} --strip-debug --remove-section=.comment --remove-section=.note
                          --enable-deterministic-archives
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/librunslice-${series}.a\"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()" COMPONENT dev)
  install(EXPORT runslice-${series} NAMESPACE runslice:: DESTINATION ${cmake_dir} COMPONENT dev)
  set(RUNSLICE_PC_SERIES ${series})
  set(RUNSLICE_PC_REQUIRES ${requires_${series}})
  foreach(form relocatable usr)
    if(form STREQUAL usr)
      set(RUNSLICE_PC_PREFIX /usr)
    else()
      set(RUNSLICE_PC_PREFIX "\${pcfiledir}/${pc_up}")
    endif()
    configure_file(${CMAKE_CURRENT_LIST_DIR}/runslice.pc.in ${out}/${form}/runslice-${series}.pc @ONLY)
  endforeach()
  install(CODE "if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
  set(form usr)
else()
  set(form relocatable)
endif()
file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${pc_dir}\" TYPE FILE FILES \"${out}/\${form}/runslice-${series}.pc\")"
          COMPONENT dev)
endforeach()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/runslice-config.cmake.in ${out}/runslice-config.cmake
                              INSTALL_DESTINATION ${cmake_dir} NO_SET_AND_CHECK_MACRO)
write_basic_package_version_file(${out}/runslice-config-version.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${out}/runslice-config.cmake ${out}/runslice-config-version.cmake
        DESTINATION ${cmake_dir} COMPONENT dev)

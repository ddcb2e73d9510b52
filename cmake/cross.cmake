# Toolchain for the drawer's and the loop's tests on another architecture
# (scripts/cross.sh): RUNSLICE_ARCH (Debian's name: arm64, s390x, i386) and
# RUNSLICE_SYSROOT, Debian's packages for it unpacked there. arm64 and s390x
# build with Debian's cross compilers and run under qemu-user; i386 builds
# with Clang and runs natively, started by the sysroot's own loader.
set(CMAKE_SYSTEM_NAME Linux)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RUNSLICE_ARCH RUNSLICE_SYSROOT)
set(triplet_arm64 aarch64-linux-gnu)
set(triplet_s390x s390x-linux-gnu)
set(triplet_i386 i386-linux-gnu)
set(triplet ${triplet_${RUNSLICE_ARCH}})
if(NOT triplet OR NOT IS_DIRECTORY "${RUNSLICE_SYSROOT}")
  message(FATAL_ERROR "set RUNSLICE_ARCH (arm64, s390x or i386) and RUNSLICE_SYSROOT")
endif()
set(CMAKE_LIBRARY_ARCHITECTURE ${triplet})
set(CMAKE_FIND_ROOT_PATH ${RUNSLICE_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# PulseAudio's own library, which SDL's loads, lives in a folder of its own.
set(libs ${RUNSLICE_SYSROOT}/lib/${triplet}:${RUNSLICE_SYSROOT}/usr/lib/${triplet}:${RUNSLICE_SYSROOT}/usr/lib/${triplet}/pulseaudio)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wl,-rpath-link,${libs}")

if(RUNSLICE_ARCH STREQUAL i386)
  set(CMAKE_SYSTEM_PROCESSOR i686)
  set(CMAKE_C_COMPILER clang)
  set(CMAKE_C_COMPILER_TARGET i686-linux-gnu)
  set(CMAKE_CXX_COMPILER clang++)
  set(CMAKE_CXX_COMPILER_TARGET i686-linux-gnu)
  # Natively, through the sysroot's own loader and libraries: this machine
  # need have no 32-bit libraries of its own.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RUNSLICE_SYSROOT}/lib/ld-linux.so.2 --library-path ${libs})
else()
  string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${triplet})  # aarch64, s390x: qemu's names too
  set(CMAKE_C_COMPILER ${triplet}-gcc)
  set(CMAKE_CXX_COMPILER ${triplet}-g++)
  # qemu finds the loader and libraries under QEMU_LD_PREFIX, which the
  # programs a test starts inherit.
  find_program(RUNSLICE_QEMU qemu-${CMAKE_SYSTEM_PROCESSOR} REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env QEMU_LD_PREFIX=${RUNSLICE_SYSROOT} ${RUNSLICE_QEMU})
endif()

# A fully static program for one Debian architecture, linked against musl in
# place of the system's glibc, so that one file runs on any Linux of that
# architecture, old or new: the program of the release's .tar.gz archives.
#
#   cmake -S . -B build-musl-ARCH -DCMAKE_TOOLCHAIN_FILE=cmake/musl.cmake -DTASTIERA_ARCH=ARCH
#
# ARCH is Debian's name (amd64, arm64, armhf, ...). The compiler is Debian's
# GNU one for ARCH (g++-aarch64-linux-gnu and the like; g++ itself for amd64);
# musl's headers and static library are Debian's musl-dev:ARCH, installed, or
# unpacked under TASTIERA_MUSL (packaging/musl.sh provides either). The
# program uses nothing of the C++ runtime, so only the header-only parts of
# libstdc++ are compiled in, and the link takes musl's libc.a and GCC's own
# start files and support routines.
if(NOT TASTIERA_ARCH)
  set(TASTIERA_ARCH amd64)
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TASTIERA_ARCH TASTIERA_MUSL)

execute_process(COMMAND dpkg-architecture -a${TASTIERA_ARCH} -qDEB_HOST_GNU_TYPE OUTPUT_VARIABLE tripletta
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE esito)
if(NOT esito EQUAL 0 OR NOT tripletta)
  message(FATAL_ERROR "cmake/musl.cmake needs dpkg-architecture and a Debian architecture in TASTIERA_ARCH "
                      "(not '${TASTIERA_ARCH}'): apt-get install dpkg-dev")
endif()
string(REGEX REPLACE "-.*" "" processore ${tripletta})
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${processore})
set(CMAKE_CXX_COMPILER ${tripletta}-g++)
find_program(compilatore ${CMAKE_CXX_COMPILER})
if(NOT compilatore)
  string(REPLACE "_" "-" pacchetto "g++-${tripletta}")
  if(TASTIERA_ARCH STREQUAL "amd64")
    set(pacchetto g++)
  endif()
  message(FATAL_ERROR "cmake/musl.cmake needs ${CMAKE_CXX_COMPILER}: apt-get install ${pacchetto}")
endif()

# musl's folders are named as Debian's multiarch ones, with musl for gnu (and
# no abi64 on 64-bit MIPS): i386-linux-musl, arm-linux-musleabihf, ...
execute_process(COMMAND dpkg-architecture -a${TASTIERA_ARCH} -qDEB_HOST_MULTIARCH OUTPUT_VARIABLE multiarch
                OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX REPLACE "-gnu(abi64)?" "-musl" tripletta_musl ${multiarch})
if(NOT DEFINED TASTIERA_MUSL)
  set(TASTIERA_MUSL "")
  if(NOT EXISTS /usr/lib/${tripletta_musl}/libc.a)
    set(TASTIERA_MUSL ${CMAKE_CURRENT_LIST_DIR}/../build-musl/${TASTIERA_ARCH})
  endif()
endif()
set(TASTIERA_MUSL_LIB ${TASTIERA_MUSL}/usr/lib/${tripletta_musl})
if(NOT EXISTS ${TASTIERA_MUSL_LIB}/libc.a)
  message(FATAL_ERROR "cmake/musl.cmake found no ${TASTIERA_MUSL_LIB}/libc.a: "
                      "packaging/musl.sh ${TASTIERA_ARCH} installs musl-dev:${TASTIERA_ARCH}, or builds it "
                      "into build-musl/${TASTIERA_ARCH} where the release has none")
endif()

# libstdc++'s headers first, as the compiler orders them, then musl's, then
# GCC's own; the link takes musl's start files and library, GCC's start
# files and support routines, and nothing from glibc's folders.
# In the C locale: in the user's language (gcc-12-locales) the list has
# another heading, and the folders the compiler ignores, named in quotes
# there, would be taken as well.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C --unset=LANGUAGE ${CMAKE_CXX_COMPILER} -x c++ -E -v /dev/null
                OUTPUT_QUIET ERROR_VARIABLE ricerca)
string(REGEX REPLACE ".*#include <...> search starts here:\n(.*)End of search list.*" "\\1" ricerca "${ricerca}")
string(REGEX MATCHALL "[^ \n]*/c\\+\\+/[^ \n]*" intestazioniCxx "${ricerca}")
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=include OUTPUT_VARIABLE intestazioniGcc
                OUTPUT_STRIP_TRAILING_WHITESPACE)
# As a list, which CMake writes into each command line quoted as that line
# needs, whatever the folders' names hold (musl's may be in build-musl/).
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES ${intestazioniCxx} ${TASTIERA_MUSL}/usr/include/${tripletta_musl}
    ${intestazioniGcc})
# The -specs= file names musl's folder in words that GCC splits at blanks
# unless a backslash comes before them, and reads % as its own.
string(REPLACE "\\" "\\\\" lib "${TASTIERA_MUSL_LIB}")
string(REPLACE " " "\\ " lib "${lib}")
string(REPLACE "%" "%%" lib "${lib}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/musl-gcc.in ${CMAKE_BINARY_DIR}/musl-gcc @ONLY)

# libstdc++'s configuration asks for glibc's version: musl is none.
set(CMAKE_CXX_FLAGS_INIT "-nostdinc '-D__GLIBC_PREREQ(major,minor)=0'")
# Linked static by default; the project asks for a static PIE where it
# links. The -specs= file only matters to the link, whose command line CMake
# runs as the shell would read it: the path in single quotes, each single
# quote in it closed, escaped and opened again.
string(REPLACE "'" "'\\''" specifiche "${CMAKE_BINARY_DIR}/musl-gcc")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static '-specs=${specifiche}'")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

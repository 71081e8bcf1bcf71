# For a statically linked program: a file beside the copyright that names the
# libraries built into it, their versions and licences, and where their source
# comes from, with the notices their licences ask for. Against musl (the
# .tar.gz archives): musl, whose licence asks that its notice travel with it,
# and GCC's start files and support routines. Against glibc (the default
# build): glibc and GCC's runtime libraries. The versions are the target's
# own; the Debian packages and source packages, where dpkg knows the files.
# Included by pacchetti.cmake, which sets `tripletta`, the target.

# "  Built from: " the Debian package that holds the library files given,
# each looked up itself, with its source package and version, as a line of
# its own; a line for each package where they come from more than one,
# naming its files; nothing where dpkg knows none of them.
function(pacchetto_debian variabile)
  set(pacchetti "")
  foreach(percorso IN LISTS ARGN)
    file(REAL_PATH "${percorso}" percorso)
    execute_process(COMMAND dpkg -S "${percorso}" OUTPUT_VARIABLE trovato ERROR_QUIET RESULT_VARIABLE esito)
    if(esito EQUAL 0)
      string(REGEX REPLACE ":.*" "" pacchetto "${trovato}")
      get_filename_component(nome "${percorso}" NAME)
      list(APPEND pacchetti ${pacchetto})
      list(APPEND file_${pacchetto} ${nome})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES pacchetti)
  list(LENGTH pacchetti quanti)
  set(righe "")
  foreach(pacchetto IN LISTS pacchetti)
    execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}" "${pacchetto}"
                    OUTPUT_VARIABLE sorgente ERROR_QUIET)
    set(quali "")
    if(quanti GREATER 1)
      list(JOIN file_${pacchetto} ", " quali)
      set(quali ", for ${quali}")
    endif()
    string(APPEND righe "  Built from: Debian source package ${sorgente} (binary package ${pacchetto}${quali})\n")
  endforeach()
  set(${variabile} "${righe}" PARENT_SCOPE)
endfunction()

if(TASTIERA_MUSL_LIB)
  # musl's own version and notice, from the package its files come from:
  # Debian's musl-dev, installed or unpacked under TASTIERA_MUSL.
  set(documenti ${TASTIERA_MUSL}/usr/share/doc/musl-dev)
  execute_process(COMMAND gzip -dc ${documenti}/changelog.Debian.gz OUTPUT_VARIABLE cambiamenti
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCH "^musl \\(([^)]+)\\)" _ "${cambiamenti}")
  set(versioneDebian ${CMAKE_MATCH_1})
  string(REGEX REPLACE "-[^-]*$" "" versioneMusl ${versioneDebian})
  file(READ ${documenti}/copyright notaMusl)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name OUTPUT_VARIABLE libgcc
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=crtbeginS.o OUTPUT_VARIABLE crtbegin
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  pacchetto_debian(gccDa "${libgcc}" "${crtbegin}")
  file(WRITE ${PROJECT_BINARY_DIR}/static-libraries
"This build of ${PROJECT_NAME} ${PROJECT_VERSION} for ${tripletta_musl} is fully statically linked
against musl, in place of the system's C library, so that it runs on any
Linux of its architecture. Besides the program's own code (see copyright),
bin/${PROJECT_NAME} contains parts of these, linked in when it was built:

musl ${versioneMusl} (Debian's musl-dev ${versioneDebian})
  Licence: MIT. Its copyright notice and licence, which must travel with
  the program, are below, as Debian's musl package gives them.
  Source: https://musl.libc.org/ ; for a Debian build, `apt-get source musl`.

GCC's start files (crtbegin, crtend) and support routines (libgcc) of GCC ${CMAKE_CXX_COMPILER_VERSION}
  Licence: GPL-3.0-or-later WITH GCC-exception-3.1. The GCC Runtime Library
  Exception lets a program compiled by GCC carry them under the program's
  own licence; they ask for no notice.
${gccDa}  Source: https://gcc.gnu.org/ ; for a Debian build, `apt-get source`
  of the source package named above.

---- musl: copyright and licence ----

${notaMusl}")
  install(FILES ${PROJECT_BINARY_DIR}/static-libraries DESTINATION ${CMAKE_INSTALL_DOCDIR})
  return()
endif()

file(WRITE ${PROJECT_BINARY_DIR}/versione-glibc.cpp "#include <features.h>\n")
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -E -dM ${PROJECT_BINARY_DIR}/versione-glibc.cpp
                OUTPUT_VARIABLE macro COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "#define __GLIBC__ ([0-9]+)" _ "${macro}")
set(versioneGlibc ${CMAKE_MATCH_1})
string(REGEX MATCH "#define __GLIBC_MINOR__ ([0-9]+)" _ "${macro}")
string(APPEND versioneGlibc .${CMAKE_MATCH_1})
# The very files the link takes the libraries from, each looked up.
foreach(libreria libc libgcc libgcc_eh)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${libreria}.a OUTPUT_VARIABLE file_${libreria}
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
endforeach()
pacchetto_debian(glibcDa "${file_libc}")
pacchetto_debian(gccDa "${file_libgcc}" "${file_libgcc_eh}")

file(WRITE ${PROJECT_BINARY_DIR}/static-libraries
"This build of ${PROJECT_NAME} ${PROJECT_VERSION} for ${tripletta} is statically linked (a static PIE).
Besides the program's own code (see copyright), bin/${PROJECT_NAME} contains
parts of these libraries, linked in when it was built:

GNU C Library (glibc) ${versioneGlibc}
  Licence: LGPL-2.1-or-later
${glibcDa}  Source: https://www.gnu.org/software/libc/ ; for a Debian build,
  `apt-get source` of the source package named above.

GCC runtime libraries (libgcc, libgcc_eh) of GCC ${CMAKE_CXX_COMPILER_VERSION}
  Licence: GPL-3.0-or-later WITH GCC-exception-3.1
${gccDa}  Source: https://gcc.gnu.org/ ; for a Debian build, `apt-get source`
  of the source package named above.

The program's complete source is the ${PROJECT_NAME} project itself, so the
program can be relinked with a changed copy of these libraries: build it as
its README says, with the changed libraries in the toolchain.
")
install(FILES ${PROJECT_BINARY_DIR}/static-libraries DESTINATION ${CMAKE_INSTALL_DOCDIR})

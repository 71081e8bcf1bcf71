# Read by cpack before it makes each package, with CPACK_GENERATOR naming the
# one at hand: refuses what must not be shipped, stops with the Debian
# package to install when a tool the package needs is missing, rather than
# fail later on an unclear error or leave a part out, and sets the one time
# that every package records.

# Every time in a package is the commit's: SOURCE_DATE_EPOCH when it is set,
# otherwise the last commit's, from git or, in a source tarball, from
# packaging/epoca, where git archive wrote it.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoca "")
  if(EXISTS ${CPACK_TASTIERA_SORGENTI}/.git)
    execute_process(COMMAND git -C ${CPACK_TASTIERA_SORGENTI} log -1 --format=%ct OUTPUT_VARIABLE epoca
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  else()
    file(STRINGS ${CPACK_TASTIERA_SORGENTI}/packaging/epoca epoca)
  endif()
  if(NOT epoca MATCHES "^[0-9]+$")
    message(FATAL_ERROR "No commit time for the package (from git or packaging/epoca): set SOURCE_DATE_EPOCH")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoca})
endif()
if(CPACK_GENERATOR STREQUAL "TGZ" AND NOT CPACK_TASTIERA_MUSL)
  message(FATAL_ERROR "The .tar.gz holds a program built against musl (cmake --workflow --preset tgz); the .deb "
                      "is dpkg-buildpackage's, from debian/ (see packaging/rilascio.sh)")
endif()

function(richiedi programma pacchetto)
  find_program(percorso_${programma} ${programma})
  if(NOT percorso_${programma})
    message(FATAL_ERROR "The ${CPACK_GENERATOR} package needs ${programma}: apt-get install ${pacchetto}")
  endif()
endfunction()

if(NOT CPACK_TASTIERA_MANUALE_ITALIANO)
  message(FATAL_ERROR "The ${CPACK_GENERATOR} package's Italian manual needs po4a: apt-get install po4a, "
                      "then configure again")
endif()
if(CPACK_GENERATOR STREQUAL "ZIP")
  if(NOT CPACK_TASTIERA_MANUALE_DI_TESTO)
    message(FATAL_ERROR "The ZIP package's manual needs groff: apt-get install groff-base, then configure again")
  endif()
  richiedi(strip-nondeterminism strip-nondeterminism)
endif()

# Read by cpack before it makes each package, with CPACK_GENERATOR naming the
# one at hand: refuses what must not be shipped, and stops with the Debian
# package to install when a tool the package needs is missing, rather than
# fail later on an unclear error or leave a part out.
if(CPACK_TASTIERA_MUSL AND NOT CPACK_GENERATOR STREQUAL "TGZ")
  message(FATAL_ERROR "A program with musl inside goes in the .tar.gz only: the .deb and the .rpm link the "
                      "system's C library, as their distributions ask (cmake --workflow --preset debian or rpm)")
elseif(CPACK_TASTIERA_STATICO AND NOT CPACK_TASTIERA_MUSL)
  message(FATAL_ERROR "This build links glibc into the program, which is not shipped: the .deb and the .rpm "
                      "come from the debian preset, the .tar.gz from cmake/musl.cmake (see packaging/rilascio.sh)")
endif()

function(richiedi programma pacchetto)
  find_program(percorso_${programma} ${programma})
  if(NOT percorso_${programma})
    message(FATAL_ERROR "The ${CPACK_GENERATOR} package needs ${programma}: apt-get install ${pacchetto}")
  endif()
endfunction()

if(CPACK_GENERATOR STREQUAL "DEB")
  richiedi(dpkg-shlibdeps dpkg-dev)
  richiedi(file file)
elseif(CPACK_GENERATOR STREQUAL "RPM")
  richiedi(rpmbuild rpm)
elseif(CPACK_GENERATOR STREQUAL "ZIP" AND NOT CPACK_TASTIERA_MANUALE_DI_TESTO)
  message(FATAL_ERROR "The ZIP package's manual needs groff: apt-get install groff-base, then configure again")
endif()

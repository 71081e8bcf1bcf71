# What is installed beside the program, and the packages made of it with
# CPack: a .tar.gz from a build against musl (cmake/musl.cmake), a .zip on
# Windows and the .msi made of it (msi.cmake); and the .rpm's recipe
# (rpm.cmake). The .deb is Debian's own build of debian/ (dpkg-buildpackage).
include(GNUInstallDirs)

configure_file(tastiera.1.in tastiera.1 @ONLY)  # the version comes from the project
if(WIN32)
  # One folder to unzip: the program, its manual as a text file, since Windows
  # has no man, its licence and the notices of the runtime linked into it,
  # every text with Windows line ends.
  find_program(GROFF groff)
  if(GROFF)
    set(testi tastiera.txt)
    add_custom_command(
      OUTPUT tastiera.txt
      COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DPAGINA=${PROJECT_BINARY_DIR}/tastiera.1
              -DTESTO=${PROJECT_BINARY_DIR}/tastiera.txt -P ${CMAKE_CURRENT_LIST_DIR}/manuale-di-testo.cmake
      DEPENDS ${PROJECT_BINARY_DIR}/tastiera.1 ${CMAKE_CURRENT_LIST_DIR}/manuale-di-testo.cmake VERBATIM)
    if(manualeItaliano)
      list(APPEND testi tastiera-it.txt)
      add_custom_command(
        OUTPUT tastiera-it.txt
        COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DPAGINA=${manualeItaliano} -DUTF8=ON
                -DTESTO=${PROJECT_BINARY_DIR}/tastiera-it.txt -P ${CMAKE_CURRENT_LIST_DIR}/manuale-di-testo.cmake
        DEPENDS ${manualeItaliano} ${CMAKE_CURRENT_LIST_DIR}/manuale-di-testo.cmake VERBATIM)
    endif()
    add_custom_target(manuale ALL DEPENDS ${testi})
    list(TRANSFORM testi PREPEND ${PROJECT_BINARY_DIR}/)
    install(FILES ${testi} DESTINATION .)
  endif()
  include(${CMAKE_CURRENT_LIST_DIR}/runtime-windows.cmake)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
else()
  install(FILES ${PROJECT_BINARY_DIR}/tastiera.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  if(manualeItaliano)
    install(FILES ${manualeItaliano} DESTINATION ${CMAKE_INSTALL_MANDIR}/it/man1 RENAME tastiera.1)
  endif()
  # Where Debian looks for them: the licence in its machine-readable form,
  # debian/copyright, checked here to hold LICENSE's very text, and the
  # changelog.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE debian/copyright packaging/changelog)
  file(READ LICENSE licenza)
  string(REGEX REPLACE "\n+$" "" licenza "${licenza}")
  string(REGEX REPLACE "\n\n" "\n.\n" licenza "${licenza}")
  string(REGEX REPLACE "\n" "\n " licenza "${licenza}")
  file(READ debian/copyright copyright)
  string(FIND "${copyright}" "\nLicense: Expat\n ${licenza}\n" dove)
  if(dove EQUAL -1)
    message(FATAL_ERROR "debian/copyright's Expat licence is not LICENSE's text, a space before each line "
                        "and . for each empty one")
  endif()
  install(FILES debian/copyright packaging/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The target, as its compiler names it (x86_64-linux-gnu and the like).
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine OUTPUT_VARIABLE tripletta
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(programmaStatico)
    include(${CMAKE_CURRENT_LIST_DIR}/librerie-statiche.cmake)
  endif()
  # The .tar.gz, for every Linux, with musl inside (controlla-strumenti.cmake
  # refuses any other build's). The .deb and the .rpm link the system's C
  # library, as their distributions ask, and are built by their own tools.
  set(CPACK_GENERATOR TGZ)
  # The target's architecture, which a cross build does not share with the
  # machine that builds it, in Debian's names (amd64, armhf, ...); without
  # dpkg-architecture, in the compiler's (x86_64, arm, ...).
  string(REGEX REPLACE "-.*" "" architettura "${tripletta}")
  execute_process(COMMAND dpkg-architecture -t${tripletta} -qDEB_HOST_ARCH OUTPUT_VARIABLE debian
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE esito)
  if(esito EQUAL 0 AND debian)
    set(architettura ${debian})
  endif()
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-Linux-${architettura})
endif()
# Before each package: refuses what must not be shipped, names the Debian
# package of any tool that is missing, and sets the time packages record;
# after it, the archives written again in a fixed form.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/controlla-strumenti.cmake)
set(CPACK_TASTIERA_SORGENTI ${PROJECT_SOURCE_DIR})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/fissa-pacchetto.cmake)
set(CPACK_TASTIERA_MUSL ${TASTIERA_MUSL_LIB})
set(CPACK_TASTIERA_MANUALE_DI_TESTO ${GROFF})
set(CPACK_TASTIERA_MANUALE_ITALIANO ${manualeItaliano})

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The tastiera developers")
set(CPACK_PACKAGE_CONTACT "The tastiera developers <tastiera@example.org>")
# One description for every package: debian/control's, its lines unindented
# and its paragraphs apart by an empty line rather than by Debian's dot.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS debian/control)
file(READ debian/control controllo)
if(NOT controllo MATCHES "\nDescription: ([^\n]*)\n((( [^\n]*)\n)+)")
  message(FATAL_ERROR "debian/control has no Description")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_MATCH_1}")
string(REGEX REPLACE "(^|\n) " "\\1" CPACK_PACKAGE_DESCRIPTION "${CMAKE_MATCH_2}")
string(REPLACE "\n.\n" "\n\n" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
string(STRIP "${CPACK_PACKAGE_DESCRIPTION}" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
if(NOT WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/rpm.cmake)
endif()
include(CPack)

# What is installed beside the program, and the packages made of it with
# CPack: a .deb on Linux, a .tar.gz from a build against musl
# (cmake/musl.cmake), a .zip on Windows and the .msi made of it (msi.cmake);
# and the .rpm's recipe (rpm.cmake).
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
      DEPENDS ${PROJECT_BINARY_DIR}/tastiera.1 ${CMAKE_CURRENT_LIST_DIR}/manuale-di-testo.cmake)
    if(manualeItaliano)
      list(APPEND testi tastiera-it.txt)
      add_custom_command(
        OUTPUT tastiera-it.txt
        COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DPAGINA=${manualeItaliano} -DUTF8=ON
                -DTESTO=${PROJECT_BINARY_DIR}/tastiera-it.txt -P ${CMAKE_CURRENT_LIST_DIR}/manuale-di-testo.cmake
        DEPENDS ${manualeItaliano} ${CMAKE_CURRENT_LIST_DIR}/manuale-di-testo.cmake)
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
  # made from LICENSE so that the two cannot differ, and the changelog.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE packaging/changelog)
  file(READ LICENSE licenza)
  string(REGEX REPLACE "\n+$" "" licenza "${licenza}")
  string(REGEX REPLACE "\n\n" "\n.\n" licenza "${licenza}")
  string(REGEX REPLACE "\n" "\n " licenza "${licenza}")
  file(WRITE ${PROJECT_BINARY_DIR}/copyright
       "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
       "Upstream-Name: ${PROJECT_NAME}\n\n"
       "Files: *\nCopyright: 2026 The tastiera developers\nLicense: Expat\n ${licenza}\n")
  install(FILES ${PROJECT_BINARY_DIR}/copyright packaging/changelog DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # The target, as its compiler names it (x86_64-linux-gnu and the like).
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine OUTPUT_VARIABLE tripletta
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(programmaStatico)
    include(${CMAKE_CURRENT_LIST_DIR}/librerie-statiche.cmake)
  endif()
  # The .deb links the system's C library, as Debian's policy asks (and so
  # does the .rpm); the .tar.gz is for every other Linux, with musl inside.
  set(CPACK_GENERATOR DEB)
  if(TASTIERA_MUSL_LIB)
    set(CPACK_GENERATOR TGZ)
  endif()
  # The target's architecture, which a cross build does not share with the
  # machine that builds it, in Debian's names (amd64, armhf, ...); without
  # dpkg-architecture, in the compiler's (x86_64, arm, ...).
  string(REGEX REPLACE "-.*" "" architettura "${tripletta}")
  execute_process(COMMAND dpkg-architecture -t${tripletta} -qDEB_HOST_ARCH OUTPUT_VARIABLE debian
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE esito)
  if(esito EQUAL 0 AND debian)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${debian})
    set(architettura ${debian})
  endif()
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-Linux-${architettura})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # What Debian wants of the files and the plain install does not.
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/prepara-pacchetto.cmake)
  set(CPACK_TASTIERA_STRIP ${CMAKE_STRIP})
endif()
# Before each package: refuses what must not be shipped, names the Debian
# package of any tool that is missing, and sets the time packages record;
# after it, the archives written again in a fixed form.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/controlla-strumenti.cmake)
set(CPACK_TASTIERA_SORGENTI ${PROJECT_SOURCE_DIR})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/fissa-pacchetto.cmake)
set(CPACK_TASTIERA_STATICO ${programmaStatico})
set(CPACK_TASTIERA_MUSL ${TASTIERA_MUSL_LIB})
set(CPACK_TASTIERA_MANUALE_DI_TESTO ${GROFF})
set(CPACK_TASTIERA_MANUALE_ITALIANO ${manualeItaliano})

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The tastiera developers")
set(CPACK_PACKAGE_CONTACT "The tastiera developers <tastiera@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [[tastiera is a small interactive console program, with all its texts in
Italian, for entering one new customer. It asks for the customer code, the
company name and the telephone number, reads each from standard input by
fixed rules, writes the three values back and waits for Enter. The fields
hold at most 4, 39 and 23 bytes: on a UTF-8 terminal a letter such as
e-grave takes two bytes, in a Windows console's code page one. Standard
input may be a file of answers, which the program leaves just past the last
byte it took, so that one file can serve several runs. Arguments are
ignored, and the exit status is 0 whenever the program ends by itself.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
if(NOT WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/rpm.cmake)
endif()
include(CPack)

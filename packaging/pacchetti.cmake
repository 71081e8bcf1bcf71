# What is installed beside the program, and the packages made of it with
# CPack: a .deb and a .tar.gz on Linux, a .zip on Windows.
include(GNUInstallDirs)

configure_file(tastiera.1.in tastiera.1 @ONLY)  # the version comes from the project

if(WIN32)
  # One folder to unzip: the program, its manual as a text file with Windows
  # line ends, since Windows has no man, and its licence.
  find_program(GROFF groff)
  if(GROFF)
    add_custom_command(
      OUTPUT tastiera.txt
      COMMAND ${CMAKE_COMMAND} -DGROFF=${GROFF} -DPAGINA=${PROJECT_BINARY_DIR}/tastiera.1
              -DTESTO=${PROJECT_BINARY_DIR}/tastiera.txt -P ${CMAKE_CURRENT_LIST_DIR}/manuale-di-testo.cmake
      DEPENDS ${PROJECT_BINARY_DIR}/tastiera.1 ${CMAKE_CURRENT_LIST_DIR}/manuale-di-testo.cmake)
    add_custom_target(manuale ALL DEPENDS tastiera.txt)
    install(FILES ${PROJECT_BINARY_DIR}/tastiera.txt DESTINATION .)
  else()
    message(WARNING "groff (Debian: groff-base) not found: the .zip will have no manual")
  endif()
  install(FILES LICENSE DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
else()
  install(FILES ${PROJECT_BINARY_DIR}/tastiera.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  # Where Debian looks for them: the licence in its machine-readable form,
  # made from LICENSE so that the two cannot differ, and the changelog.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE)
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
  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The target's architecture, which a cross build does not share with the
  # machine that builds it; without dpkg-architecture, CPack's own guess.
  execute_process(COMMAND dpkg-architecture -t${tripletta} -qDEB_HOST_ARCH OUTPUT_VARIABLE architettura
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE esito)
  if(esito EQUAL 0 AND architettura)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${architettura})
  endif()
  # What Debian wants of the files and the plain install does not.
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/prepara-per-debian.cmake)
  set(CPACK_TASTIERA_STRIP ${CMAKE_STRIP})
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The tastiera developers")
set(CPACK_PACKAGE_CONTACT "The tastiera developers <tastiera@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [[tastiera is a small interactive console program, with all its texts in
Italian, for entering one new customer. It asks for the customer code, the
company name and the telephone number, reads each by fixed rules, writes the
three values back and waits for Enter. The fields hold at most 4, 39 and 23
bytes: on a UTF-8 terminal a letter such as e-grave takes two bytes, in a
Windows console's code page one. It reads no files and no arguments, and its
exit status is 0 whenever it ends by itself.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
include(CPack)

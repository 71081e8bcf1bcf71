# What is installed beside the program, and the packages made of it with
# CPack: a .deb and a .tar.gz on Linux, a .zip on Windows.
include(GNUInstallDirs)

if(WIN32)
  # One folder to unzip: the program, what it is and its licence.
  install(FILES README.md LICENSE DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
else()
  configure_file(tastiera.1.in tastiera.1 @ONLY)  # the version comes from the project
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
  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The target's architecture, which a cross build does not share with the
  # machine that builds it; without dpkg-architecture, CPack's own guess.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine OUTPUT_VARIABLE tripletta
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND dpkg-architecture -t${tripletta} -qDEB_HOST_ARCH OUTPUT_VARIABLE architettura
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE esito)
  if(esito EQUAL 0 AND architettura)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${architettura})
  endif()
  # Debian wants the manual page and the changelog compressed, the plain
  # install and the .tar.gz keep them as they are.
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/comprimi-per-debian.cmake)
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The tastiera developers")
set(CPACK_PACKAGE_CONTACT "The tastiera developers <tastiera@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION [[tastiera is a small interactive console program, with all its texts in
Italian, for entering one new customer. It asks for the customer code, the
company name and the telephone number, reads each by fixed rules, writes the
three values back and waits for Enter. It reads no files and no arguments,
and always ends with exit status 0.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
include(CPack)

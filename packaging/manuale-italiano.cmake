# The Italian manual page, made by po4a from the English one and its
# translation when configuring, as po/po4a.cfg says (with no po4a there is
# none, and configuring says so), and checked to be up to date. Included
# before anything is installed, so that a stale translation stops an install
# or a package before its first file.
find_program(PO4A po4a)
if(PO4A)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS tastiera.1.in po/po4a.cfg po/it.po)
  # In the C locale, as every tool whose output is kept: the same page in any
  # locale. On a copy of the page and its translations, named by paths
  # relative to the build folder, as po4a then names them too: it hands the
  # PO file's path to msgfmt through the shell, unquoted.
  file(REMOVE_RECURSE ${PROJECT_BINARY_DIR}/po4a)
  file(COPY ${PROJECT_SOURCE_DIR}/tastiera.1.in ${PROJECT_SOURCE_DIR}/po DESTINATION ${PROJECT_BINARY_DIR}/po4a)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C --unset=LANGUAGE ${PO4A} --no-update --force
                          --destdir po4a po4a/po/po4a.cfg
                  WORKING_DIRECTORY ${PROJECT_BINARY_DIR} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(READ ${PROJECT_BINARY_DIR}/po4a/tastiera.it.1.in paginaItaliana)
  # po4a escapes the hyphens of the page's date, which mandoc then cannot read.
  string(REGEX REPLACE "\n(\\.TH [^ ]+ [0-9]+) ([0-9]+)\\\\-([0-9]+)\\\\-([0-9]+) " "\n\\1 \\2-\\3-\\4 "
         paginaItaliana "${paginaItaliana}")
  file(CONFIGURE OUTPUT tastiera.it.1 CONTENT "${paginaItaliana}" @ONLY)
  set(manualeItaliano ${PROJECT_BINARY_DIR}/tastiera.it.1)
  # A translation behind the English page lets nothing be installed or
  # packaged, so that no package's Italian page carries English sentences.
  find_program(MSGFMT msgfmt)
  execute_process(COMMAND ${CMAKE_COMMAND} -DPO4A=${PO4A} -DMSGFMT=${MSGFMT} -DSORGENTI=${PROJECT_SOURCE_DIR}
                          -DLAVORO=${PROJECT_BINARY_DIR}/traduzione -P ${CMAKE_CURRENT_LIST_DIR}/traduzione.cmake
                  RESULT_VARIABLE traduzioneIndietro OUTPUT_QUIET ERROR_VARIABLE perche)
  if(NOT traduzioneIndietro EQUAL 0)
    string(REGEX REPLACE "^CMake Error at [^\n]*\n[ \n]*" "" perche "${perche}")
    string(STRIP "${perche}" perche)
    message(WARNING "tastiera: nothing can be installed or packaged until the Italian page is up to date:\n${perche}")
    install(CODE "message(FATAL_ERROR [==[The Italian manual page is behind the English one:\n${perche}]==])")
  endif()
else()
  message(STATUS "tastiera: no po4a: the Italian manual page is not made (Debian: apt-get install po4a)")
endif()

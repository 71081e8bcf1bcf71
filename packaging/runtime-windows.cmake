# Beside tastiera.exe in the .zip: LICENSE.txt, and RUNTIME.txt, which names
# the runtimes linked into the program with the notices their licences ask
# for; both with Windows line ends, so that any editor there shows them.
# Included by pacchetti.cmake.
file(WRITE ${PROJECT_BINARY_DIR}/versione-mingw.cpp "#include <_mingw.h>\n")
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -E -dM ${PROJECT_BINARY_DIR}/versione-mingw.cpp
                OUTPUT_VARIABLE macro COMMAND_ERROR_IS_FATAL ANY)
set(versioneMingw "")
foreach(parte MAJOR MINOR BUGFIX)
  string(REGEX MATCH "#define __MINGW64_VERSION_${parte} ([0-9]+)" _ "${macro}")
  list(APPEND versioneMingw ${CMAKE_MATCH_1})
endforeach()
list(JOIN versioneMingw . versioneMingw)
string(REGEX MATCH "^[0-9]+" versioneGcc ${CMAKE_CXX_COMPILER_VERSION})  # Debian's says 12-win32
configure_file(${CMAKE_CURRENT_LIST_DIR}/runtime-windows.txt.in ${PROJECT_BINARY_DIR}/runtime-windows.txt @ONLY)

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE)
foreach(testo LICENSE runtime-windows.txt)
  if(EXISTS ${PROJECT_BINARY_DIR}/${testo})
    file(READ ${PROJECT_BINARY_DIR}/${testo} contenuto)
  else()
    file(READ ${PROJECT_SOURCE_DIR}/${testo} contenuto)
  endif()
  string(REPLACE "\n" "\r\n" contenuto "${contenuto}")
  string(REGEX REPLACE "-windows|\\.txt$" "" nome ${testo})
  string(TOUPPER ${nome} nome)
  file(WRITE ${PROJECT_BINARY_DIR}/zip/${nome}.txt "${contenuto}")
  install(FILES ${PROJECT_BINARY_DIR}/zip/${nome}.txt DESTINATION .)
endforeach()

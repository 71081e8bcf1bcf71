# Fails unless the dynamically linked program PROGRAMMA asks the loader for
# the C library alone, and at most for the loader itself, which arm64's C
# library takes the stack guard from:
# cmake -DPROGRAMMA=path [-DREADELF=readelf] -P solo-libc.cmake
cmake_policy(VERSION 3.25)  # IN_LIST
if(NOT READELF)
  set(READELF readelf)
endif()
# In the C locale: readelf's words are translated.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C --unset=LANGUAGE ${READELF} -d -l ${PROGRAMMA}
                OUTPUT_VARIABLE dinamica COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" richieste "${dinamica}")
list(TRANSFORM richieste REPLACE ".*\\[(.*)\\]" "\\1")
set(ammesse libc.so.6)
if(dinamica MATCHES "Requesting program interpreter: [^]\n]*/([^]/\n]+)\\]")
  list(APPEND ammesse ${CMAKE_MATCH_1})
endif()
set(altre ${richieste})
list(REMOVE_ITEM altre ${ammesse})
if(NOT "libc.so.6" IN_LIST richieste OR altre)
  message(FATAL_ERROR "${PROGRAMMA} needs [${richieste}]; it may need libc.so.6 alone, and its own loader")
endif()
message(STATUS "${PROGRAMMA} needs libc.so.6 alone, or with its own loader")

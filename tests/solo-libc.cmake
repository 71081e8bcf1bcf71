# Fails unless the dynamically linked program PROGRAMMA asks the loader for
# the C library alone: cmake -DPROGRAMMA=path [-DREADELF=readelf] -P solo-libc.cmake
if(NOT READELF)
  set(READELF readelf)
endif()
# In the C locale: readelf's words are translated.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C --unset=LANGUAGE ${READELF} -d ${PROGRAMMA}
                OUTPUT_VARIABLE dinamica COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" richieste "${dinamica}")
list(TRANSFORM richieste REPLACE ".*\\[(.*)\\]" "\\1")
if(NOT richieste STREQUAL "libc.so.6")
  message(FATAL_ERROR "${PROGRAMMA} needs [${richieste}]; it may need libc.so.6 alone")
endif()
message(STATUS "${PROGRAMMA} needs libc.so.6 alone")

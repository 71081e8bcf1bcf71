# Fails unless PROGRAMMA is fully static: no program interpreter, and nothing
# for a dynamic loader to load, so that it runs on any Linux of its
# architecture whatever C library the system has, or none.
# cmake -DPROGRAMMA=path [-DREADELF=readelf] -P statico.cmake
if(NOT READELF)
  set(READELF readelf)
endif()
# In the C locale: readelf's words are translated, and these are matched.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C --unset=LANGUAGE ${READELF} -l -d ${PROGRAMMA}
                OUTPUT_VARIABLE intestazioni COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\\[Requesting program interpreter: [^]]*\\]|\\(NEEDED\\)[^\n]*" richieste "${intestazioni}")
if(richieste)
  message(FATAL_ERROR "${PROGRAMMA} is not fully static: ${richieste}")
endif()
message(STATUS "${PROGRAMMA} is fully static")

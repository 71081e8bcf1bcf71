# Fails unless PROGRAMMA is fully static: no program interpreter, and nothing
# for a dynamic loader to load, so that it runs on any Linux of its
# architecture whatever C library the system has, or none. With MUSL on, it
# must also be the archives' program, built against musl: nothing of glibc
# inside, neither glibc's start file's ABI note nor a word of glibc's.
# cmake -DPROGRAMMA=path [-DREADELF=readelf] [-DMUSL=ON] -P statico.cmake
if(NOT READELF)
  set(READELF readelf)
endif()
# In the C locale: readelf's words are translated, and these are matched.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C --unset=LANGUAGE ${READELF} -l -d -n ${PROGRAMMA}
                OUTPUT_VARIABLE intestazioni COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\\[Requesting program interpreter: [^]]*\\]|\\(NEEDED\\)[^\n]*" richieste "${intestazioni}")
if(richieste)
  message(FATAL_ERROR "${PROGRAMMA} is not fully static: ${richieste}")
endif()
if(MUSL)
  file(STRINGS ${PROGRAMMA} parole REGEX "[Gg][Ll][Ii][Bb][Cc]")
  if(intestazioni MATCHES "NT_GNU_ABI_TAG")
    message(FATAL_ERROR "${PROGRAMMA} holds glibc, not musl: its start file's ABI note (NT_GNU_ABI_TAG)")
  elseif(parole)
    list(LENGTH parole quante)
    list(GET parole 0 prima)
    message(FATAL_ERROR "${PROGRAMMA} holds glibc, not musl: ${quante} texts name it, the first \"${prima}\"")
  endif()
  message(STATUS "${PROGRAMMA} is fully static, with musl and nothing of glibc")
  return()
endif()
message(STATUS "${PROGRAMMA} is fully static")

# Fails when a name in the first column of the guide's table of the tests
# (HACKING.md, "## The tests") does not select a test of this build with
# `ctest -L NAME`, or selects more than the tests labelled exactly NAME
# (another label holding it), or when a test's label is missing from the
# table. ASSENTI names the labels whose tests configuring left out here,
# and said so.
# cmake -DCTEST=... -DCOSTRUZIONE=... -DGUIDA=... -DASSENTI="a;b" -P etichette.cmake
cmake_policy(SET CMP0057 NEW)  # if(IN_LIST)
file(STRINGS ${GUIDA} righe)
set(nomi "")
set(dentro OFF)
foreach(riga IN LISTS righe)
  if(riga MATCHES "^#")
    set(dentro OFF)
    if(riga STREQUAL "## The tests")
      set(dentro ON)
    endif()
  elseif(dentro AND riga MATCHES "^\\| `([a-z0-9_]+)` \\|")
    list(APPEND nomi ${CMAKE_MATCH_1})
  endif()
endforeach()
if(NOT nomi)
  message(FATAL_ERROR "${GUIDA} has no table of the tests under \"## The tests\": is this check still reading it?")
endif()

# How many tests `ctest -L` selects with this regular expression.
function(quanti espressione risultato)
  execute_process(COMMAND ${CTEST} --test-dir ${COSTRUZIONE} -N -L ${espressione}
                  OUTPUT_VARIABLE uscita RESULT_VARIABLE esito)
  if(NOT esito EQUAL 0 OR NOT uscita MATCHES "Total Tests: ([0-9]+)")
    message(FATAL_ERROR "ctest -N -L ${espressione} failed:\n${uscita}")
  endif()
  set(${risultato} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

set(sbagliati "")
foreach(nome IN LISTS nomi)
  if(nome IN_LIST ASSENTI)
    message(STATUS "${nome}: left out in this build")
    continue()
  endif()
  quanti("${nome}" perNome)
  quanti("^${nome}$" esatti)
  if(perNome EQUAL 0)
    list(APPEND sbagliati "`ctest -L ${nome}` selects no test")
  elseif(NOT perNome EQUAL esatti)
    list(APPEND sbagliati "`ctest -L ${nome}` selects ${perNome} tests, ${esatti} of them labelled ${nome}")
  else()
    message(STATUS "${nome}: ${perNome} tests")
  endif()
endforeach()

execute_process(COMMAND ${CTEST} --test-dir ${COSTRUZIONE} --print-labels OUTPUT_VARIABLE uscita)
string(REGEX REPLACE "^.*All Labels:" "" uscita "${uscita}")
string(REGEX MATCHALL "[^ \n]+" etichette "${uscita}")
foreach(etichetta IN LISTS etichette)
  if(NOT etichetta IN_LIST nomi)
    list(APPEND sbagliati "label ${etichetta} is not in the guide's table")
  endif()
endforeach()

if(sbagliati)
  list(JOIN sbagliati "\n  " sbagliati)
  message(FATAL_ERROR "${GUIDA}'s table of the tests and this build's labels differ:\n  ${sbagliati}")
endif()

# Fails when a release file named in a document carries another version
# than the project's, so that a new version leaves no old name behind, or
# when the newest entry of a changelog does:
# cmake -DVERSIONE=X.Y.Z -DDOCUMENTI="a.md;b.md" -DCHANGELOG="c;d" -P versioni.cmake
foreach(documento IN LISTS DOCUMENTI)
  file(READ ${documento} testo)
  # tastiera_1.3.0_amd64.deb, tastiera-1.3.0-1.x86_64.rpm, tastiera-1.3.0.tar.gz, ...
  string(REGEX MATCHALL "tastiera[-_][0-9]+\\.[0-9]+\\.[0-9]+" nomi "${testo}")
  list(LENGTH nomi quanti)
  if(quanti EQUAL 0)
    message(FATAL_ERROR "${documento} names no release file: is this check still reading it?")
  endif()
  foreach(nome IN LISTS nomi)
    string(REGEX REPLACE "^tastiera[-_]" "" versione "${nome}")
    if(NOT versione STREQUAL VERSIONE)
      message(FATAL_ERROR "${documento} names ${nome}..., but the version is ${VERSIONE}")
    endif()
  endforeach()
  message(STATUS "${documento}: ${quanti} release file names, all of version ${VERSIONE}")
endforeach()
# "tastiera (1.3.0) ..." upstream, "tastiera (1.3.0-1) ..." in debian/.
foreach(changelog IN LISTS CHANGELOG)
  file(STRINGS ${changelog} prima LIMIT_COUNT 1)
  if(NOT prima MATCHES "^tastiera \\(${VERSIONE}(-[0-9]+)?\\) ")
    message(FATAL_ERROR "${changelog} begins \"${prima}\", but the version is ${VERSIONE}")
  endif()
  message(STATUS "${changelog}: its newest entry is version ${VERSIONE}")
endforeach()

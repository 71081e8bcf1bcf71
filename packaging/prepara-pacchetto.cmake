# Run by CPack on the staged install tree, before each package is made.
# Debian wants the manual page and the changelog compressed, and programs
# without the compiler's .comment and .note sections, as its own tools leave
# them. The plain install keeps everything as it is; the .tar.gz's program
# is stripped by CPack (CPACK_STRIP_FILES), its page left uncompressed.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
file(GLOB_RECURSE staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
set(file ${staged})
list(FILTER file INCLUDE REGEX "/man1/[^/]+\\.1$|/doc/[^/]+/changelog$")
foreach(f IN LISTS file)
  execute_process(COMMAND gzip -9n "${f}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
set(programmi ${staged})
list(FILTER programmi INCLUDE REGEX "/bin/[^/]+$")
foreach(programma IN LISTS programmi)
  execute_process(COMMAND "${CPACK_TASTIERA_STRIP}" --remove-section=.comment --remove-section=.note "${programma}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()

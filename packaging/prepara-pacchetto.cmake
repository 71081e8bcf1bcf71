# Run by CPack on the staged install tree, before each package is made.
# Debian wants the manual page and the changelog compressed, and programs
# without the compiler's .comment and .note sections, as its own tools leave
# them, and the findings its lintian overrides explain where lintian reads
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
# Beside the program's folder: usr/bin/tastiera gives usr/share/lintian.
foreach(programma IN LISTS programmi)
  get_filename_component(cima "${programma}" DIRECTORY)
  get_filename_component(cima "${cima}" DIRECTORY)
  file(MAKE_DIRECTORY "${cima}/share/lintian/overrides")
  execute_process(COMMAND chmod 755 "${cima}/share/lintian" "${cima}/share/lintian/overrides" COMMAND_ERROR_IS_FATAL ANY)
  file(COPY_FILE "${CPACK_TASTIERA_SORGENTI}/packaging/lintian-overrides" "${cima}/share/lintian/overrides/tastiera")
  execute_process(COMMAND chmod 644 "${cima}/share/lintian/overrides/tastiera" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

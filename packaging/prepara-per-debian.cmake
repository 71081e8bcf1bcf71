# Run by CPack on the staged install tree, before each package is made.
if(CPACK_GENERATOR STREQUAL "DEB")
  file(GLOB_RECURSE daComprimere "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
  list(FILTER daComprimere INCLUDE REGEX "/man1/[^/]+\\.1$|/doc/[^/]+/changelog$")
  foreach(file IN LISTS daComprimere)
    execute_process(COMMAND gzip -9n "${file}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()

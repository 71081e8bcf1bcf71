# Run by CPack after each package is made: what CPack writes as the build
# machine leaves it (owners, modes from the umask, order of entries, zip's
# extra fields) is written again in one fixed form, so that every build of
# one commit gives the same bytes. Times are the commit's, SOURCE_DATE_EPOCH,
# which controlla-strumenti.cmake sets. The .zip's files go into the Windows
# installer too (msi.cmake).
foreach(pacchetto IN LISTS CPACK_PACKAGE_FILES)
  if(pacchetto MATCHES "\\.tar\\.gz$")
    # Unpacked as it is, packed again in name order, owned by root, with
    # gzip told to record no name and no time.
    set(cartella ${pacchetto}.d)
    file(REMOVE_RECURSE ${cartella})
    file(MAKE_DIRECTORY ${cartella})
    execute_process(COMMAND tar -xpzf ${pacchetto} -C ${cartella} COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB cima RELATIVE ${cartella} ${cartella}/*)
    execute_process(COMMAND tar --sort=name --owner=0 --group=0 --numeric-owner --mode=go-w
                            --mtime=@$ENV{SOURCE_DATE_EPOCH} --format=gnu -cf - -C ${cartella} ${cima}
                    COMMAND gzip -9n OUTPUT_FILE ${pacchetto} COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${cartella})
  elseif(pacchetto MATCHES "\\.zip$")
    # Entries in name order, times the commit's, no owner in the extra fields.
    execute_process(COMMAND strip-nondeterminism --type zip --timestamp $ENV{SOURCE_DATE_EPOCH} ${pacchetto}
                    COMMAND_ERROR_IS_FATAL ANY)
    # The Windows installer, made of its files, where CPack then puts the zip.
    get_filename_component(nome ${pacchetto} NAME_WLE)
    set(installatore ${CPACK_PACKAGE_DIRECTORY}/${nome}.msi)
    execute_process(COMMAND ${CMAKE_COMMAND} -DZIP=${pacchetto} -DMSI=${installatore}
                            -P ${CMAKE_CURRENT_LIST_DIR}/msi.cmake COMMAND_ERROR_IS_FATAL ANY)
    message(STATUS "tastiera: ${installatore} made of it")
  endif()
endforeach()

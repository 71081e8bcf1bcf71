# Fails when a translation of the manual page lags behind the English page:
# po4a brings a copy of each po/LANG.po up to date with the page as it is
# now, and msgfmt must then count every entry translated, none fuzzy (a
# paragraph changed since it was translated) and none untranslated (a new
# one). The sources are not touched.
# cmake -DPO4A=... -DMSGFMT=... -DSORGENTI=... -DLAVORO=... -P traduzione.cmake
file(REMOVE_RECURSE ${LAVORO})
file(MAKE_DIRECTORY ${LAVORO})
file(COPY ${SORGENTI}/tastiera.1.in ${SORGENTI}/po DESTINATION ${LAVORO})
execute_process(COMMAND ${PO4A} --no-translations ${LAVORO}/po/po4a.cfg WORKING_DIRECTORY ${LAVORO}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB traduzioni ${LAVORO}/po/*.po)
if(NOT traduzioni)
  message(FATAL_ERROR "no translation in ${SORGENTI}/po")
endif()
foreach(traduzione IN LISTS traduzioni)
  get_filename_component(lingua ${traduzione} NAME_WE)
  execute_process(COMMAND ${MSGFMT} --statistics -o /dev/null ${traduzione} ERROR_VARIABLE conti
                  COMMAND_ERROR_IS_FATAL ANY)
  string(STRIP "${conti}" conti)
  if(NOT conti MATCHES "^[0-9]+ translated messages?\\.$")
    message(FATAL_ERROR "po/${lingua}.po against the page as it is now: ${conti}. "
                        "Run po4a --no-translations po/po4a.cfg and translate what is fuzzy or new.")
  endif()
  message(STATUS "po/${lingua}.po: ${conti}")
endforeach()

# Fails when a translation of the manual page lags behind the English page,
# naming each entry that does: po4a brings a copy of each po/LANG.po up to
# date with the page as it is now, and every entry must then be translated,
# none fuzzy (a paragraph changed since it was translated) and none
# untranslated (a new one). The sources are not touched. The tests run it,
# and so does configuring, which then lets nothing be installed or packaged
# until the translation is brought up to date.
# cmake -DPO4A=... -DMSGFMT=... -DSORGENTI=... -DLAVORO=... -P traduzione.cmake
# msgfmt and po4a speak the user's language (LANGUAGE, LANG): run in the C
# locale, their words are the ones matched below, in any locale.
set(inC ${CMAKE_COMMAND} -E env LC_ALL=C --unset=LANGUAGE)
file(REMOVE_RECURSE ${LAVORO})
file(MAKE_DIRECTORY ${LAVORO})
file(COPY ${SORGENTI}/tastiera.1.in ${SORGENTI}/po DESTINATION ${LAVORO})
# By paths relative to the copy, as po4a then names the files too: it hands
# a PO file's path to msgfmt through the shell, unquoted.
execute_process(COMMAND ${inC} ${PO4A} --no-translations --destdir . po/po4a.cfg WORKING_DIRECTORY ${LAVORO}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB traduzioni ${LAVORO}/po/*.po)
if(NOT traduzioni)
  message(FATAL_ERROR "no translation in ${SORGENTI}/po")
endif()
set(indietro "")
foreach(traduzione IN LISTS traduzioni)
  get_filename_component(lingua ${traduzione} NAME_WE)
  execute_process(COMMAND ${inC} ${MSGFMT} --statistics -o /dev/null ${traduzione} ERROR_VARIABLE conti
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "\\.?\n$" "" conti "${conti}")
  if(conti MATCHES "^[0-9]+ translated messages?$")
    message(STATUS "po/${lingua}.po: ${conti}")
    continue()
  endif()
  # Each entry behind, by its line in the PO file as that command leaves it,
  # the page's line it translates and the start of its English text.
  file(STRINGS ${traduzione} righe)
  list(APPEND righe "#")  # ends the last entry
  set(numero 0)
  set(parte "")
  set(entrate "")
  foreach(riga IN LISTS righe)
    math(EXPR numero "${numero} + 1")
    if(parte STREQUAL "msgstr" AND riga MATCHES "^(#|msgid )")
      if(riferimento AND (sfocata OR tradotta STREQUAL ""))
        string(SUBSTRING "${voce}" 0 60 inizio)
        set(stato "new")
        if(sfocata)
          set(stato "changed")
        endif()
        string(APPEND entrate "\n  po/${lingua}.po:${rigaVoce} (${stato}, ${riferimento}): \"${inizio}...\"")
      endif()
      set(parte "")
    endif()
    if(parte STREQUAL "")
      set(riferimento "")
      set(sfocata OFF)
      set(parte "commento")
    endif()
    if(riga MATCHES "^#: (.*)")
      set(riferimento "${CMAKE_MATCH_1}")
    elseif(riga MATCHES "^#,.*fuzzy")
      set(sfocata ON)
    elseif(riga MATCHES "^msgid \"(.*)\"$")
      set(parte "msgid")
      set(voce "${CMAKE_MATCH_1}")
      set(rigaVoce ${numero})
    elseif(riga MATCHES "^msgstr \"(.*)\"$")
      set(parte "msgstr")
      set(tradotta "${CMAKE_MATCH_1}")
    elseif(riga MATCHES "^\"(.*)\"$" AND parte STREQUAL "msgid")
      string(APPEND voce "${CMAKE_MATCH_1}")
    elseif(riga MATCHES "^\"(.*)\"$" AND parte STREQUAL "msgstr")
      string(APPEND tradotta "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  string(APPEND indietro "\npo/${lingua}.po is behind the page as it is now (${conti}):${entrate}")
endforeach()
if(indietro)
  message(FATAL_ERROR "${indietro}\nRun po4a --no-translations po/po4a.cfg in the source folder, then "
                      "translate each entry named and remove its fuzzy mark.")
endif()

# The .rpm's recipe, for Fedora, openSUSE and the like: its changelog made
# from the Debian one, so that the two cannot differ. packaging/rilascio.sh
# makes the source package and the .rpm from it. Included by pacchetti.cmake,
# after the settings that every package shares.
set(rilascioRpm 1)
set(sommarioRpm "Enter one new customer at the console")

# Each entry "tastiera (V) ...", its "  * " items and its " -- who  date" line
# becomes "* Day Mon DD YYYY who - V-1" and its "- " items.
file(STRINGS packaging/changelog righe)
set(voci "")
set(voce "")
foreach(riga IN LISTS righe)
  if(riga MATCHES "^${PROJECT_NAME} \\(([^)]+)\\)")
    set(versione ${CMAKE_MATCH_1})
    set(voce "")
  elseif(riga MATCHES "^  \\* (.*)")
    string(APPEND voce "- ${CMAKE_MATCH_1}\n")
  elseif(riga MATCHES "^    (.*)")
    string(APPEND voce "  ${CMAKE_MATCH_1}\n")
  elseif(riga MATCHES "^ -- (.*)  ([A-Z][a-z]+), ([0-9]+) ([A-Z][a-z]+) ([0-9]+) ")
    string(APPEND voci "* ${CMAKE_MATCH_2} ${CMAKE_MATCH_4} ${CMAKE_MATCH_3} ${CMAKE_MATCH_5} "
                       "${CMAKE_MATCH_1} - ${versione}-${rilascioRpm}\n${voce}\n")
  endif()
endforeach()
string(STRIP "${voci}" changelogRpm)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tastiera-rpm.in ${PROJECT_BINARY_DIR}/tastiera-rpm @ONLY)

# The RPM, for Fedora, openSUSE and the like: the same program and files as
# the .deb, its dependencies found by rpmbuild, its changelog made from the
# Debian one so that the two cannot differ; and the recipe of the source
# package it names. Included by pacchetti.cmake, after the settings that
# every package shares.
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_ARCHITECTURE ${processore})
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_SUMMARY "Enter one new customer at the console")
set(CPACK_RPM_PACKAGE_AUTOREQPROV ON)
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
# Installed where it says, as distributions' packages are; the copyright
# marked as the licence, which lands even where documents are left out.
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_PACKAGE_RELOCATABLE OFF)
# The Italian page marked as such, for systems installed without it.
set(CPACK_RPM_USER_FILELIST "%license /usr/${CMAKE_INSTALL_DOCDIR}/copyright"
    "%lang(it) /usr/${CMAKE_INSTALL_MANDIR}/it/man1/tastiera.1.gz")
# CPack's own recipe but for the obsolete Group tag.
set(CPACK_RPM_USER_BINARY_SPECFILE ${CMAKE_CURRENT_LIST_DIR}/rpm-cpack.in)
# The same bytes from every build of one commit: times from SOURCE_DATE_EPOCH
# (packaging/rilascio.sh sets it), no name of the machine that built it.
string(JOIN "\n" CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${CPACK_PACKAGE_CONTACT}"
       "%define _buildhost reproducible" "%define use_source_date_epoch_as_buildtime 1"
       "%define clamp_mtime_to_source_date_epoch 1")
# The system's own folders, which no package of an application owns.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man /usr/share/man/man1 /usr/share/man/it
    /usr/share/man/it/man1)
# No URL: the project has no public home to name.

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
                       "${CMAKE_MATCH_1} - ${versione}-${CPACK_RPM_PACKAGE_RELEASE}\n${voce}\n")
  endif()
endforeach()
file(WRITE ${PROJECT_BINARY_DIR}/changelog.rpm "${voci}")
set(CPACK_RPM_CHANGELOG_FILE ${PROJECT_BINARY_DIR}/changelog.rpm)
# The source package's recipe, with the same changelog.
string(STRIP "${voci}" changelogRpm)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tastiera-rpm.in ${PROJECT_BINARY_DIR}/tastiera-rpm @ONLY)

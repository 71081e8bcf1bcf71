# The Windows installer made of the .zip: cmake -DZIP=... -DMSI=... [-DVERSIONE=...] -P msi.cmake.
# wixl builds it from tastiera.wxs, with the zip's files; msibuild then adds
# what wixl cannot write: the program's version in the File table, and the
# install folder put first on the system PATH on install and taken out again
# on removal (the Environment table and its two actions). Every code in it
# is derived, never drawn at random: the product's from the version, the
# package's from the package's own bytes, so that any change to the package
# gives it a new one, as Windows Installer requires. Its times are the
# commit's (SOURCE_DATE_EPOCH), so that the same zip gives the same bytes.
# VERSIONE defaults to the zip's; the tests give an older one, to install
# the same files as an upgrade.
# Needs wixl, msitools and faketime.
cmake_minimum_required(VERSION 3.25)
foreach(programma wixl msibuild faketime)
  find_program(percorso_${programma} ${programma})
  if(NOT percorso_${programma})
    string(REPLACE "msibuild" "msitools" pacchetto ${programma})
    message(FATAL_ERROR "The Windows installer needs ${programma}: apt-get install ${pacchetto}")
  endif()
endforeach()
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  message(FATAL_ERROR "msi.cmake: set SOURCE_DATE_EPOCH, the time the installer records")
endif()
get_filename_component(nome ${ZIP} NAME)
string(REGEX REPLACE "\\.zip$" "" cartella "${nome}")  # tastiera-VERSION-win64, the zip's one folder
if(NOT DEFINED VERSIONE)
  string(REGEX REPLACE "^tastiera-(.*)-win64$" "\\1" VERSIONE "${cartella}")
endif()
set(lavoro ${MSI}.d)
file(REMOVE_RECURSE ${lavoro})
file(MAKE_DIRECTORY ${lavoro})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${ZIP} WORKING_DIRECTORY ${lavoro} COMMAND_ERROR_IS_FATAL ANY)

set(spazio 5b0e3c1a-7f43-4d52-9c1e-2a6f8d94b317)  # this program's own, for every code below
function(codice variabile nome)
  string(UUID valore NAMESPACE ${spazio} NAME "${nome}" TYPE SHA1 UPPER)
  set(${variabile} ${valore} PARENT_SCOPE)
endfunction()
codice(aggiornamento "tastiera")  # the same for every version: what an upgrade looks for
codice(componente "tastiera component")
codice(prodotto "tastiera product ${VERSIONE}")

# The program's version, as its version resource has it (VS_FIXEDFILEINFO,
# after its signature FEEF04BD): the File table's, with its language, so
# that Windows Installer compares the program by version.
file(READ ${lavoro}/${cartella}/tastiera.exe esadecimale HEX)
if(NOT esadecimale MATCHES "bd04effe00000100(....)(....)(....)(....)")
  message(FATAL_ERROR "msi.cmake: tastiera.exe has no version resource")
endif()
set(versioneProgramma "")
foreach(parte 2 1 4 3)  # each half of each 32-bit word little-endian, the high half second
  string(SUBSTRING ${CMAKE_MATCH_${parte}} 2 2 alto)
  string(SUBSTRING ${CMAKE_MATCH_${parte}} 0 2 basso)
  math(EXPR numero "0x${alto}${basso}")
  list(APPEND versioneProgramma ${numero})
endforeach()
list(JOIN versioneProgramma . versioneProgramma)

# The Apps list's estimated size, in KiB: the files' own, rounded up.
set(byte 0)
file(GLOB nomi ${lavoro}/${cartella}/*)
foreach(uno IN LISTS nomi)
  file(SIZE ${uno} dimensione)
  math(EXPR byte "${byte} + ${dimensione}")
endforeach()
math(EXPR dimensione "(${byte} + 1023) / 1024")

string(TIMESTAMP quando "%Y-%m-%d %H:%M:%S" UTC)  # SOURCE_DATE_EPOCH's
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${percorso_faketime} -f "${quando}"
          ${percorso_wixl} -a x64 -D Versione=${VERSIONE} -D Cartella=${cartella} -D Dimensione=${dimensione}
          -D CodiceProdotto=${prodotto} -D CodiceAggiornamento=${aggiornamento} -D CodiceComponente=${componente}
          -o ${MSI} ${CMAKE_CURRENT_LIST_DIR}/tastiera.wxs
  WORKING_DIRECTORY ${lavoro} COMMAND_ERROR_IS_FATAL ANY)
# msibuild takes its summary information (-s) only alone, last of all.
set(msibuild ${CMAKE_COMMAND} -E env TZ=UTC ${percorso_faketime} -f "${quando}" ${percorso_msibuild} ${MSI})
# The folder goes first on PATH ([INSTALLDIR];[~]), where it shadows
# nothing: it holds no program but tastiera.exe. Appended ([~];...), Wine
# would write it after a ';' even where the PATH already ends in one, and
# take it out without the ';' before it: an empty entry, where Wine's cmd
# stops looking.
execute_process(
  COMMAND ${msibuild}
          -q "CREATE TABLE `Environment` (`Environment` CHAR(72) NOT NULL, `Name` CHAR(255) NOT NULL LOCALIZABLE, `Value` CHAR(255) LOCALIZABLE, `Component_` CHAR(72) NOT NULL PRIMARY KEY `Environment`)"
          -q "INSERT INTO `Environment` (`Environment`, `Name`, `Value`, `Component_`) VALUES ('PATH', '=-*PATH', '[INSTALLDIR];[~]', 'Programma')"
          -q "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('RemoveEnvironmentStrings', 3300)"
          -q "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('WriteEnvironmentStrings', 5200)"
          -q "UPDATE `File` SET `Version` = '${versioneProgramma}', `Language` = '1033' WHERE `File` = 'tastiera.exe'"
  COMMAND_ERROR_IS_FATAL ANY)
# The package code, which wixl draws at random: first one fixed code, then
# the code derived from the package's bytes as they are with that one.
function(sommario codice)
  execute_process(COMMAND ${msibuild} -s "tastiera ${VERSIONE}" "The tastiera developers" "x64;1033" "{${codice}}"
                  COMMAND_ERROR_IS_FATAL ANY)
endfunction()
codice(provvisorio "tastiera package")
sommario(${provvisorio})
file(SHA256 ${MSI} impronta)
codice(pacchetto "tastiera package ${impronta}")
sommario(${pacchetto})
file(REMOVE_RECURSE ${lavoro})

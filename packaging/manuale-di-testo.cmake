# Renders the manual page PAGINA as Windows reads it into TESTO, for Windows,
# which has no man: the page's Windows text (windows=1), with CR LF line ends.
# A text, not pages: no word hyphenated across lines, and no running header
# or footer. The English text is plain ASCII, which every code page shows
# alike. With UTF8, for a page with accented letters, groff renders it in
# Latin-1 (as in ASCII but for those letters) and the text is UTF-8 with a
# byte order mark, by which Notepad knows it whatever the system's code page.
# cmake -DGROFF=... -DPAGINA=... -DTESTO=... [-DUTF8=ON] -P
if(UTF8)
  execute_process(COMMAND ${GROFF} -man -rwindows=1 -rHY=0 -T latin1 -P -cbou INPUT_FILE ${PAGINA}
                  COMMAND iconv -f ISO-8859-1 -t UTF-8 OUTPUT_VARIABLE testo COMMAND_ERROR_IS_FATAL ANY)
else()
  execute_process(COMMAND ${GROFF} -man -rwindows=1 -rHY=0 -T ascii -P -cbou INPUT_FILE ${PAGINA}
                  OUTPUT_VARIABLE testo COMMAND_ERROR_IS_FATAL ANY)
endif()
string(STRIP "${testo}" testo)
string(FIND "${testo}" "\n" finePrimaRiga)
string(FIND "${testo}" "\n" inizioUltimaRiga REVERSE)
math(EXPR lunghezza "${inizioUltimaRiga} - ${finePrimaRiga}")
string(SUBSTRING "${testo}" ${finePrimaRiga} ${lunghezza} testo)
string(STRIP "${testo}" testo)
string(APPEND testo "\n")
string(REPLACE "\n" "\r\n" testo "${testo}")
if(UTF8)
  string(ASCII 239 187 191 bom)
  string(PREPEND testo "${bom}")
endif()
file(WRITE ${TESTO} "${testo}")

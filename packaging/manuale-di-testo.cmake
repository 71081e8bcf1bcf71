# Renders the manual page PAGINA as Windows reads it into TESTO, for Windows,
# which has no man: the page's Windows text (windows=1), in plain ASCII, which
# every code page shows alike, with CR LF line ends. A text, not pages: no
# word hyphenated across lines, and no running header or footer.
# cmake -DGROFF=... -DPAGINA=... -DTESTO=... -P
execute_process(COMMAND ${GROFF} -man -rwindows=1 -rHY=0 -T ascii -P -cbou INPUT_FILE ${PAGINA}
                OUTPUT_VARIABLE testo COMMAND_ERROR_IS_FATAL ANY)
string(STRIP "${testo}" testo)
string(FIND "${testo}" "\n" finePrimaRiga)
string(FIND "${testo}" "\n" inizioUltimaRiga REVERSE)
math(EXPR lunghezza "${inizioUltimaRiga} - ${finePrimaRiga}")
string(SUBSTRING "${testo}" ${finePrimaRiga} ${lunghezza} testo)
string(STRIP "${testo}" testo)
string(APPEND testo "\n")
string(REPLACE "\n" "\r\n" testo "${testo}")
file(WRITE ${TESTO} "${testo}")

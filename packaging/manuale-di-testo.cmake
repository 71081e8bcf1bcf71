# Renders the manual page PAGINA as Windows reads it into TESTO, for Windows,
# which has no man: the page's Windows text (windows=1), in plain ASCII, which
# every code page shows alike, with CR LF line ends.
# cmake -DGROFF=... -DPAGINA=... -DTESTO=... -P
execute_process(COMMAND ${GROFF} -man -rwindows=1 -T ascii -P -cbou INPUT_FILE ${PAGINA} OUTPUT_VARIABLE testo
                COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" "\r\n" testo "${testo}")
file(WRITE ${TESTO} "${testo}")

# Renders the manual page PAGINA as plain UTF-8 text with CR LF line ends into
# TESTO, for Windows, which has no man: cmake -DGROFF=... -DPAGINA=... -DTESTO=... -P
execute_process(COMMAND ${GROFF} -man -T utf8 -P -cbou INPUT_FILE ${PAGINA} OUTPUT_VARIABLE testo
                COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" "\r\n" testo "${testo}")
file(WRITE ${TESTO} "${testo}")

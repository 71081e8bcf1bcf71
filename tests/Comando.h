// Which program the end-to-end and terminal tests run.
#pragma once

#include <cstdlib>
#include <string>

#include "Processo.h"  // windows(), parolaDellaShell()

// The shell command that runs the program: TASTIERA_COMANDO when set (another
// build, or the Windows one under an emulator), otherwise the executable built
// here. Words may follow it; variable assignments may come before it.
inline std::string comandoTastiera() {
    const char* comando = std::getenv("TASTIERA_COMANDO");
    return "exec " +
           (comando != nullptr && *comando != '\0' ? std::string(comando) : parolaDellaShell(TASTIERA));
}

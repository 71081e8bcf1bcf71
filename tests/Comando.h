// Which program the end-to-end and terminal tests run.
#pragma once

#include <cstdlib>
#include <string>

// The shell command that runs the program: TASTIERA_COMANDO when set (another
// build, or the Windows one under an emulator), otherwise the executable built
// here. Words may follow it; variable assignments may come before it.
inline std::string comandoTastiera() {
    const char* comando = std::getenv("TASTIERA_COMANDO");
    return std::string("exec ") + (comando != nullptr && *comando != '\0' ? comando : "'" TASTIERA "'");
}

// Whether TASTIERA_WINDOWS=1 says that the command runs the Windows build.
inline bool windows() {
    const char* valore = std::getenv("TASTIERA_WINDOWS");
    return valore != nullptr && std::string(valore) == "1";
}

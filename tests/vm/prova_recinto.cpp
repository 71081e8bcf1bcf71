// Run on a kernel of the program's own architecture (.ci/vm): shuts itself in
// as the program does, by making the system's console, then makes calls the
// filter must refuse and calls it must let through, each made so that it
// would fail another way, or do nothing, were the filter wrong, and writes
// "ok NAME" or "errore NAME ERRNO" for each to standard output, the one
// descriptor it may write.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Console.h"

namespace {

void di(const char* nome, long fatto, int atteso) {
    const int errore = fatto < 0 ? errno : 0;
    char riga[96];
    const int n = errore == atteso ? std::snprintf(riga, sizeof riga, "ok %s\n", nome)
                                   : std::snprintf(riga, sizeof riga, "errore %s %d\n", nome, errore);
    if (n > 0) {
        (void)!::write(STDOUT_FILENO, riga, static_cast<std::size_t>(n));
    }
}

}  // namespace

int main() {
    consoleDiSistema();
    char byte = 0;
    di("read", ::syscall(SYS_read, STDIN_FILENO, &byte, 0), 0);
    di("write", ::syscall(SYS_write, STDOUT_FILENO, &byte, 0), 0);
    di("getpid", ::syscall(SYS_getpid), 0);
    di("write-errori", ::syscall(SYS_write, STDERR_FILENO, "x", 1), EPERM);
    di("read-altro", ::syscall(SYS_read, 3, &byte, 1), EPERM);
    di("getppid", ::syscall(SYS_getppid), EPERM);
    di("openat", ::syscall(SYS_openat, AT_FDCWD, "/", O_RDONLY), EPERM);
    di("execve", ::syscall(SYS_execve, "/nessuno", nullptr, nullptr), EPERM);
    di("tgkill-zero", ::syscall(SYS_tgkill, ::getpid(), ::getpid(), 0), EPERM);
    return 0;
}

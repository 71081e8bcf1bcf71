// Run on a kernel of the program's own architecture (.ci/vm): shuts itself in
// as the program does, by making the system's console, then makes calls the
// filter must refuse and calls it must let through, each made so that it
// would fail another way, or do nothing, were the filter wrong, and writes
// "ok NAME" or "errore NAME ERRNO" for each to standard output, the one
// descriptor it may write, then "vm: chiamate N", N the calls it checked.
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "Console.h"

namespace {

int chiamate = 0;  // checked so far

void di(const char* nome, long fatto, int atteso) {
    const int errore = fatto < 0 ? errno : 0;
    char riga[96];
    const int n = errore == atteso ? std::snprintf(riga, sizeof riga, "ok %s\n", nome)
                                   : std::snprintf(riga, sizeof riga, "errore %s %d\n", nome, errore);
    if (n > 0) {
        [[maybe_unused]] const ssize_t scritti = ::write(STDOUT_FILENO, riga, static_cast<std::size_t>(n));
    }
    ++chiamate;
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
    // The C library's end on a failed check, as far as it can go without
    // ending: its message (of no bytes here), SIGABRT unblocked, its thread;
    // the mask's other changes refused. The C library gives SIG_UNBLOCK's
    // value, which is the architecture's own.
    const iovec nulla{&byte, 0};
    di("writev-errori", ::syscall(SYS_writev, STDERR_FILENO, &nulla, 1), 0);
    sigset_t vuoto;
    sigemptyset(&vuoto);
    di("sblocca", sigprocmask(SIG_UNBLOCK, &vuoto, nullptr), 0);
    di("blocca", sigprocmask(SIG_BLOCK, &vuoto, nullptr), EPERM);
    di("gettid", ::syscall(SYS_gettid), 0);
#if defined(__mips__) && _MIPS_SIM == _ABI64
    // A 64-bit MIPS kernel also takes o32's and n32's calls (getpid's
    // numbers there): the second ways in.
    di("getpid-o32", ::syscall(4020), EPERM);
    di("getpid-n32", ::syscall(6038), EPERM);
#endif
    char riga[32];
    const int n = std::snprintf(riga, sizeof riga, "vm: chiamate %d\n", chiamate);
    if (n > 0) {
        [[maybe_unused]] const ssize_t scritti = ::write(STDOUT_FILENO, riga, static_cast<std::size_t>(n));
    }
    return 0;
}

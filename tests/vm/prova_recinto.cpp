// Run on a kernel of the program's own architecture (.ci/vm): shuts itself in
// as the program does, by making the system's console, then makes calls the
// filter must refuse and calls it must let through, each made so that it
// would fail another way, or do nothing, were the filter wrong, and writes
// "ok NAME" or "errore NAME ERRNO" for each to standard output, the one
// descriptor it may write; then it makes every other number near the
// kernel's, and writes "vm: chiamate N", N the checks it made.
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Console.h"
#include "Recinto.h"

namespace {

int chiamate = 0;  // checked so far

void scrivi(const char* formato, const char* nome, long a = 0, long b = 0) {
    char riga[96];
    const int n = std::snprintf(riga, sizeof riga, formato, nome, a, b);
    if (n > 0) {
        [[maybe_unused]] const ssize_t scritti = ::write(STDOUT_FILENO, riga, static_cast<std::size_t>(n));
    }
}

void di(const char* nome, long fatto, int atteso) {
    const int errore = fatto < 0 ? errno : 0;
    scrivi(errore == atteso ? "ok %s\n" : "errore %s %ld\n", nome, errore);
    ++chiamate;
}

// Every number the filter does not let through, below 1024 and within 1024
// of those it does (where MIPS's lie), made with arguments all 0: each must
// be refused. Says the first that is not, with what it gave.
void ogniAltroNumero() {
    const recinto::Architettura* a = recinto::diQuestaArchitettura();
    if (a == nullptr) {
        scrivi("errore %s senza-descrizione\n", "altri-numeri");
        ++chiamate;
        return;
    }
    const std::array<std::uint32_t, 12> ammesse = {a->read,          a->write,  a->lseek,          a->poll,
                                                   a->exitGroup,     a->exit,   a->restartSyscall, a->writev,
                                                   a->rtSigprocmask, a->getpid, a->gettid,         a->tgkill};
    const auto estremi = std::minmax_element(ammesse.begin(), ammesse.end());
    const std::uint32_t primo = *estremi.first;
    const std::uint32_t ultimo = *estremi.second;
    const auto ammessa = [&ammesse](std::uint32_t numero) {
        return std::find(ammesse.begin(), ammesse.end(), numero) != ammesse.end();
    };
    const auto prova = [&ammessa](std::uint32_t da, std::uint32_t a) {
        for (std::uint32_t numero = da; numero < a; ++numero) {
            if (!ammessa(numero)) {
                const long fatto = ::syscall(static_cast<long>(numero), 0L, 0L, 0L, 0L, 0L, 0L);
                if (fatto != -1 || errno != EPERM) {
                    scrivi("errore %s %ld %ld\n", "altri-numeri", static_cast<long>(numero),
                           fatto < 0 ? errno : fatto);
                    return false;
                }
            }
        }
        return true;
    };
    if (prova(0, 1024) && prova(primo < 2048 ? 1024 : primo - 1024, ultimo + 1024)) {
        scrivi("ok %s\n", "altri-numeri");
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
    ogniAltroNumero();
    scrivi("vm: %s %ld\n", "chiamate", chiamate);
    return 0;
}

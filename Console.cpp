// The console's output buffer, and the system's console: standard input and
// output through the platform's own calls (POSIX or Windows), the one place
// where the program meets the platform.
#include "Console.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <limits>

#ifdef TASTIERA_RECINTO
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif

// A shared input file can be larger than 2 GiB on a 32-bit system too.
static_assert(sizeof(off_t) == 8, "build with _FILE_OFFSET_BITS=64");
#endif

void Console::scriviTesto(const char* testo) {
    for (; *testo != '\0'; ++testo) {
        if (inUscita_ == sizeof uscita_) {
            svuota();
        }
        uscita_[inUscita_++] = *testo;
    }
}

void Console::svuota() {
    if (inUscita_ > 0) {
        scrivi(uscita_, inUscita_);
        inUscita_ = 0;
    }
}

namespace {

#ifdef _WIN32
constexpr char fineRiga[] = "\r\n";

class ConsoleStandard final : public Console {
public:
    std::size_t leggi(char* dest, std::size_t n) override {
        const HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
        DWORD letti = 0;
        if (!ReadFile(h, dest, n > MAXDWORD ? MAXDWORD : static_cast<DWORD>(n), &letti, nullptr)) {
            return 0;  // a broken pipe, or an input that cannot be read, is the end of it
        }
        DWORD modo = 0;
        if (letti > 0 && dest[0] == '\x1a' && GetConsoleMode(h, &modo)) {
            return 0;  // Ctrl-Z at the start of a console line ends the input, as everywhere there
        }
        return letti;
    }

    bool restituisci(std::uint64_t n) override {
        const HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
        LARGE_INTEGER indietro;
        indietro.QuadPart = -static_cast<LONGLONG>(n);
        return GetFileType(h) == FILE_TYPE_DISK && SetFilePointerEx(h, indietro, nullptr, FILE_CURRENT);
    }

protected:
    void scrivi(const char* p, std::size_t n) override {
        const HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
        DWORD scritti = 0;
        while (n > 0 && WriteFile(h, p, n > MAXDWORD ? MAXDWORD : static_cast<DWORD>(n), &scritti, nullptr) &&
               scritti > 0) {
            p += scritti;
            n -= scritti;
        }
    }
};
#else
constexpr char fineRiga[] = "\n";

// Waits until `fd` is ready for `evento`. A terminal or pipe left non-blocking
// by someone else answers "not now" instead of waiting: its flags are shared
// with the shell, so they are left as they are and the wait happens here.
bool attendiPronto(int fd, short evento) {
    pollfd p{fd, evento, 0};
    int pronti = 0;
    while ((pronti = ::poll(&p, 1, -1)) < 0 && errno == EINTR) {
    }
    return pronti > 0;
}

// After a failed read or write of `fd`: whether to try again, because it was
// interrupted or, being non-blocking, said "not now" and is now ready.
bool riprova(int fd, short evento) {
    return errno == EINTR || ((errno == EAGAIN || errno == EWOULDBLOCK) && attendiPronto(fd, evento));
}

#ifdef TASTIERA_RECINTO
// Shuts the process in to what the console does from now on: read, write and
// wait on its standard streams, move the input's offset back, and exit. Any
// other system call fails with EPERM, and is then handled as any failed
// call is; so does any call made the way of another architecture (i386's
// int 0x80 on amd64, x32's numbers). no_new_privs first, which the
// kernel asks of an unprivileged process and which also keeps a program it
// might start from gaining rights. Where the kernel cannot (older than 3.5,
// or an emulator that refuses filters) the program runs on as before.
//
// The kernel's filter program, written out (linux/filter.h, linux/seccomp.h,
// linux/audit.h), since not every C library we build with ships those
// headers.
void recinta() {
    struct Istruzione {  // struct sock_filter
        std::uint16_t codice;
        std::uint8_t seVero;
        std::uint8_t seFalso;
        std::uint32_t k;
    };
    struct Programma {  // struct sock_fprog
        unsigned short lunghezza;
        const Istruzione* istruzioni;
    };
    constexpr std::uint16_t carica = 0x20;     // BPF_LD | BPF_W | BPF_ABS: a word of struct seccomp_data
    constexpr std::uint16_t seUguale = 0x15;   // BPF_JMP | BPF_JEQ | BPF_K
    constexpr std::uint16_t rendi = 0x06;      // BPF_RET | BPF_K
    constexpr std::uint32_t numero = 0;        // offsetof(struct seccomp_data, nr)
    constexpr std::uint32_t architettura = 4;  // offsetof(struct seccomp_data, arch)
    constexpr std::uint32_t consenti = 0x7fff0000U;            // SECCOMP_RET_ALLOW
    constexpr std::uint32_t rifiuta = 0x00050000U | EPERM;     // SECCOMP_RET_ERRNO
    constexpr unsigned long modoFiltro = 2;                    // SECCOMP_MODE_FILTER
#ifdef __x86_64__
    constexpr std::uint32_t questaArchitettura = 0xc000003eU;  // AUDIT_ARCH_X86_64
    constexpr std::uint32_t x32 = 0x40000000U;                 // __X32_SYSCALL_BIT
    constexpr std::uint16_t seAlmeno = 0x35;                   // BPF_JMP | BPF_JGE | BPF_K
    constexpr std::size_t controlli = 5;  // the architecture, its refusal, the number, not x32's
#else
    constexpr std::uint32_t questaArchitettura = 0x40000003U;  // AUDIT_ARCH_I386
    constexpr std::size_t controlli = 4;
#endif
    // What the console and the C library's exit make, as each C library we
    // build with makes it; restart_syscall is the kernel's own, for a wait
    // taken up again after the terminal stopped and continued the program.
    static const std::uint32_t ammesse[] = {
        SYS_read,       SYS_write, SYS_poll,
#ifdef __x86_64__
        SYS_lseek,
#else
        SYS__llseek,
#endif
        SYS_exit_group, SYS_exit,  SYS_restart_syscall,
    };
    constexpr std::size_t n = sizeof ammesse / sizeof ammesse[0];
    Istruzione filtro[controlli + n + 2];
    std::size_t i = 0;
    filtro[i++] = {carica, 0, 0, architettura};
    filtro[i++] = {seUguale, 1, 0, questaArchitettura};
    filtro[i++] = {rendi, 0, 0, rifiuta};
    filtro[i++] = {carica, 0, 0, numero};
#ifdef __x86_64__
    filtro[i++] = {seAlmeno, static_cast<std::uint8_t>(n), 0, x32};
#endif
    for (std::size_t a = 0; a < n; ++a) {
        filtro[i++] = {seUguale, static_cast<std::uint8_t>(n - a), 0, ammesse[a]};
    }
    filtro[i++] = {rendi, 0, 0, rifiuta};
    filtro[i++] = {rendi, 0, 0, consenti};
    const Programma programma{static_cast<unsigned short>(sizeof filtro / sizeof filtro[0]), filtro};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1UL, 0UL, 0UL, 0UL) == 0) {
        ::prctl(PR_SET_SECCOMP, modoFiltro, &programma, 0UL, 0UL);
    }
}
#endif

class ConsoleStandard final : public Console {
public:
    ConsoleStandard() {
        // A reader that went away makes writes fail instead of ending the program.
        std::signal(SIGPIPE, SIG_IGN);
#ifdef TASTIERA_RECINTO
        recinta();
#endif
    }

    std::size_t leggi(char* dest, std::size_t n) override {
        for (;;) {
            const ssize_t letti = ::read(STDIN_FILENO, dest, n);
            if (letti >= 0) {
                return static_cast<std::size_t>(letti);
            }
            if (!riprova(STDIN_FILENO, POLLIN)) {
                return 0;  // an unreadable input is the end of it
            }
        }
    }

    bool restituisci(std::uint64_t n) override {
        return n <= static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()) &&
               ::lseek(STDIN_FILENO, -static_cast<off_t>(n), SEEK_CUR) >= 0;
    }

protected:
    void scrivi(const char* p, std::size_t n) override {
        while (n > 0) {
            const ssize_t scritti = ::write(STDOUT_FILENO, p, n);
            if (scritti > 0) {
                p += scritti;
                n -= static_cast<std::size_t>(scritti);
            } else if (scritti == 0 || !riprova(STDOUT_FILENO, POLLOUT)) {
                return;
            }
        }
    }
};
#endif

}  // namespace

void Console::scriviFineRiga() {
    scriviTesto(fineRiga);
    svuota();
}

Console& consoleDiSistema() {
    static ConsoleStandard console;
    return console;
}

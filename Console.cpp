// The console's output buffer, and the system's console: standard input and
// output through the platform's own calls (POSIX or Windows), the one place
// where the program's bytes meet the platform. The fence it sets on Linux is
// Recinto's, the program's only architecture-specific code.
#include "Console.h"

#include "Recinto.h"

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
// Shuts the process in to the calls Recinto.h lists, above componi(): any
// other call fails with EPERM and is then handled as any failed call is.
// no_new_privs first, which the kernel asks of an unprivileged process and
// which also keeps a program it might start from gaining rights. Where the
// kernel cannot (older than 3.5, or an emulator that refuses filters) the
// program runs on as before.
void recinta() {
    struct Programma {  // struct sock_fprog
        unsigned short lunghezza;
        const recinto::Istruzione* istruzioni;
    };
    constexpr unsigned long modoFiltro = 2;  // SECCOMP_MODE_FILTER
    recinto::Istruzione filtro[recinto::lunghezzaMassima];
    const Programma programma{
        static_cast<unsigned short>(recinto::componi(*recinto::diQuestaArchitettura(),
                                                     static_cast<std::uint32_t>(::getpid()), filtro)),
        filtro};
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

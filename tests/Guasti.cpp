// System-call faults for the program, loaded with LD_PRELOAD: read() of
// standard input, write() of standard output and poll() go through here
// before the C library's own. TASTIERA_GUASTI lists the faults, separated by
// commas:
//   letture=K, scritture=K    no read or write of more than K bytes
//   eintr                     every other read, write and poll is interrupted
//   eagain                    every other read and write says "not now"
//   eio-lettura=N             the Nth read fails with EIO
//   eio-scrittura=N           the Nth write fails with EIO
//   enospc-scrittura=N        the Nth write fails with ENOSPC
//   zero-scrittura=N          the Nth write writes nothing and returns 0,
//                             leaving EINTR in errno as an earlier call may
//   poll-fallisce=N           the Nth poll of standard input fails with EINVAL
//   vietate                   before the first read of standard input, makes
//                             each call of provaChiamate() below, as the
//                             program itself, and records
//                             "chiamata NAME ERRNO\n"
//                             for each, 0 where it went through
//   crollo                    before the first read of standard input, fails
//                             the C library's stack check, as a function
//                             whose frame was overwritten would
// Interrupted and "not now" calls are not counted. Each write that is
// counted appends "OFFSET LENGTH RESULT\n" to the file TASTIERA_GUASTI_REGISTRO:
// how many bytes the program had written before it, how many it asked to
// write, and "fatta", or "persa" for the write made to fail or to return 0.
//
// Everything this library needs beyond reads and writes (the C library's
// own functions, the record file) it takes as it loads, before the program
// shuts itself in to those calls. The record file is mapped into memory
// then, since the program may write to no descriptor but its output: what
// is recorded ends at the file's first 0 byte.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

// The C library's, which the compiler calls when a stack check fails.
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" [[noreturn]] void __stack_chk_fail();

namespace {

struct Guasti {
    std::size_t letture = 0;  // 0: no limit
    std::size_t scritture = 0;
    bool eintr = false;
    bool eagain = false;
    long eioLettura = 0;  // 0: never
    long guastoScrittura = 0;
    int erroreScrittura = 0;  // 0 with guastoScrittura: that write returns 0
    long pollFallisce = 0;
    bool vietate = false;
    bool crollo = false;
};

Guasti leggiGuasti() {
    Guasti g;
    const char* testo = std::getenv("TASTIERA_GUASTI");
    std::string voci = testo == nullptr ? "" : testo;
    voci += ',';
    for (std::size_t da = 0, a = 0; (a = voci.find(',', da)) != std::string::npos; da = a + 1) {
        const std::string voce = voci.substr(da, a - da);
        const std::size_t uguale = voce.find('=');
        const std::string nome = voce.substr(0, uguale);
        const long valore =
            uguale == std::string::npos ? 0 : std::strtol(voce.c_str() + uguale + 1, nullptr, 10);
        if (nome == "letture") {
            g.letture = static_cast<std::size_t>(valore);
        } else if (nome == "scritture") {
            g.scritture = static_cast<std::size_t>(valore);
        } else if (nome == "eintr") {
            g.eintr = true;
        } else if (nome == "eagain") {
            g.eagain = true;
        } else if (nome == "eio-lettura") {
            g.eioLettura = valore;
        } else if (nome == "eio-scrittura" || nome == "enospc-scrittura" || nome == "zero-scrittura") {
            g.guastoScrittura = valore;
            g.erroreScrittura = nome == "eio-scrittura" ? EIO : nome == "enospc-scrittura" ? ENOSPC : 0;
        } else if (nome == "poll-fallisce") {
            g.pollFallisce = valore;
        } else if (nome == "vietate") {
            g.vietate = true;
        } else if (nome == "crollo") {
            g.crollo = true;
        } else if (!nome.empty()) {
            std::fprintf(stderr, "TASTIERA_GUASTI: unknown fault %s\n", nome.c_str());
            std::abort();
        }
    }
    return g;
}

const Guasti scelti = leggiGuasti();
const Guasti& guasti() { return scelti; }

template <typename Funzione>
Funzione* originale(const char* nome) {
    return reinterpret_cast<Funzione*>(dlsym(RTLD_NEXT, nome));
}

auto* const veraRead = originale<ssize_t(int, void*, std::size_t)>("read");
auto* const veraWrite = originale<ssize_t(int, const void*, std::size_t)>("write");
auto* const veraPoll = originale<int(pollfd*, nfds_t, int)>("poll");

// TASTIERA_GUASTI_REGISTRO, mapped: appending to it is a store into memory.
class Registro {
public:
    Registro() {
        const char* nome = std::getenv("TASTIERA_GUASTI_REGISTRO");
        const int fd = nome == nullptr ? -1 : ::open(nome, O_RDWR);
        if (fd >= 0 && ::ftruncate(fd, dimensione) == 0) {
            void* p = ::mmap(nullptr, dimensione, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            inizio_ = p == MAP_FAILED ? nullptr : static_cast<char*>(p);
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }

    // Appends printf's text for `formato`, as far as there is room.
    __attribute__((format(printf, 2, 3))) void aggiungi(const char* formato, ...) {
        if (inizio_ == nullptr) {
            return;
        }
        std::va_list argomenti;
        va_start(argomenti, formato);
        const int n = std::vsnprintf(inizio_ + usato_, dimensione - usato_, formato, argomenti);
        va_end(argomenti);
        if (n > 0) {
            usato_ += std::min(static_cast<std::size_t>(n), dimensione - 1 - usato_);
        }
    }

private:
    static constexpr std::size_t dimensione = 1 << 20;
    char* inizio_ = nullptr;
    std::size_t usato_ = 0;
};
Registro registro;

// True on the first call, then false, then true again: every other call.
bool aTurno(bool& turno) {
    turno = !turno;
    return turno;
}

// Fails the call with `errore` when `attivo` and it is this call's turn.
bool finto(bool attivo, bool& turno, int errore) {
    if (attivo && aTurno(turno)) {
        errno = errore;
        return true;
    }
    return false;
}

// The calls of one kind, reads or writes: their turns to be interrupted or
// told "not now", and how many went through.
struct Chiamate {
    bool interrotta = false;
    bool nonPronta = false;
    long contate = 0;

    // True, with errno set, when this call is to fail for a moment; otherwise
    // counts it, so that contate is its number.
    bool transitoria(const Guasti& g) {
        if (finto(g.eintr, interrotta, EINTR) || finto(g.eagain, nonPronta, EAGAIN)) {
            return true;
        }
        ++contate;
        return false;
    }
};

// `n`, or `limite` when that is set and smaller.
std::size_t limitato(std::size_t n, std::size_t limite) { return limite > 0 && n > limite ? limite : n; }

// Appends one write to TASTIERA_GUASTI_REGISTRO, when it is set.
void registra(unsigned long long scritti, std::size_t n, const char* esito) {
    registro.aggiungi("%llu %zu %s\n", scritti, n, esito);
}

// A descriptor the program did not open itself and never uses, as one its
// parent left open would be: /dev/zero, open from the start.
const int altroDescrittore = ::open("/dev/zero", O_RDWR);

// Records one call made straight to the kernel, as the program's own code
// would make it.
void prova(const char* nome, long numero, long a = 0, long b = 0, long c = 0, long d = 0, long e = 0,
           long f = 0) {
    const long fatto = ::syscall(numero, a, b, c, d, e, f);
    registro.aggiungi("chiamata %s %d\n", nome, fatto < 0 ? errno : 0);
}

// The calls the program's filter lets through, on the program's own
// descriptors and harmlessly (nothing is read, written or moved), then the
// same on other descriptors and calls it must refuse, each made so that it
// would fail with another error, or do nothing, were it let through.
void provaChiamate() {
    char byte = 0;
    pollfd nessuno{-1, 0, 0};
    // fd 0 with a high half, where a register has one.
    const long alto = sizeof(long) > 4 ? static_cast<long>(std::uint64_t{1} << 32U) : 0;
    prova("read", SYS_read, STDIN_FILENO, reinterpret_cast<long>(&byte), 0);
    prova("write", SYS_write, STDOUT_FILENO, reinterpret_cast<long>(&byte), 0);
#ifdef SYS__llseek  // where offsets are 32 bits wide: the offset's halves, and where to put it
    long long dove = 0;
    prova("lseek", SYS__llseek, STDIN_FILENO, 0, 0, reinterpret_cast<long>(&dove), SEEK_CUR);
    prova("lseek-altro", SYS__llseek, STDERR_FILENO, 0, 7, reinterpret_cast<long>(&dove), SEEK_SET);
#else
    prova("lseek", SYS_lseek, STDIN_FILENO, 0, SEEK_CUR);
    prova("lseek-altro", SYS_lseek, STDERR_FILENO, 7, SEEK_SET);
#endif
#ifdef SYS_poll
    prova("poll", SYS_poll, reinterpret_cast<long>(&nessuno), 1, 0);
#else  // arm64 and riscv64 have only ppoll, which the C library's poll calls there
    timespec nulla{0, 0};
    prova("poll", SYS_ppoll, reinterpret_cast<long>(&nessuno), 1, reinterpret_cast<long>(&nulla), 0, 0);
#endif
    // The C library's end on a failed check, as far as it does no harm:
    // nothing written to standard error, nothing unblocked, signal 0 (none)
    // sent to a thread that does not exist.
    iovec vuoto{&byte, 0};
    prova("writev-errori", SYS_writev, STDERR_FILENO, reinterpret_cast<long>(&vuoto), 1);
    prova("rt_sigprocmask", SYS_rt_sigprocmask, SIG_UNBLOCK, 0, 0, 8);
    prova("getpid", SYS_getpid);
    prova("gettid", SYS_gettid);
    prova("writev", SYS_writev, STDOUT_FILENO, reinterpret_cast<long>(&vuoto), 1);
    prova("rt_sigprocmask-blocca", SYS_rt_sigprocmask, SIG_BLOCK, 0, 0, 8);
    prova("tgkill-zero", SYS_tgkill, ::getpid(), ::getpid(), 0);
    prova("tgkill-altro", SYS_tgkill, 0x3ffffff0L, 0x3ffffff0L, SIGABRT);
    prova("read-altro", SYS_read, altroDescrittore, reinterpret_cast<long>(&byte), 1);
    prova("write-altro", SYS_write, altroDescrittore, reinterpret_cast<long>(&byte), 1);
    prova("write-errori", SYS_write, STDERR_FILENO, reinterpret_cast<long>("x"), 1);
    if (alto != 0) {
        prova("read-alto", SYS_read, alto, reinterpret_cast<long>(&byte), 0);
        prova("write-alto", SYS_write, alto | STDOUT_FILENO, reinterpret_cast<long>(&byte), 0);
    }
    prova("execve", SYS_execve, reinterpret_cast<long>("/nessuno"), 0, 0);
    prova("openat", SYS_openat, AT_FDCWD, reinterpret_cast<long>("/dev/null"), O_RDONLY);
    prova("socket", SYS_socket, AF_UNIX, SOCK_STREAM, 0);
    prova("getppid", SYS_getppid);
#ifdef SYS_mmap
    prova("mmap", SYS_mmap, 0, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
#else  // 32-bit ARM maps only by mmap2, its offset in pages
    prova("mmap", SYS_mmap2, 0, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
#endif
    prova("mprotect", SYS_mprotect, 0, 0, PROT_READ | PROT_EXEC);
    prova("kill", SYS_kill, 0, 0);
    prova("ptrace", SYS_ptrace, PTRACE_PEEKUSER, 0, 0, 0);
    prova("prctl", SYS_prctl, PR_GET_DUMPABLE);
    prova("seccomp", SYS_seccomp, 2 /* SECCOMP_GET_ACTION_AVAIL */, 0, reinterpret_cast<long>(&nessuno));
    prova("clone", SYS_clone, CLONE_SIGHAND, 0, 0, 0, 0);  // CLONE_SIGHAND without CLONE_VM: EINVAL
#if defined(__x86_64__) && !defined(__ILP32__)
    prova("getpid-x32", 0x40000000L | SYS_getpid);
#endif
}

}  // namespace

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t read(int fd, void* dest, std::size_t n) {
    static Chiamate letture;
    static bool provata = false;
    const Guasti& g = guasti();
    if (fd != STDIN_FILENO) {
        return veraRead(fd, dest, n);
    }
    if (g.vietate && !provata) {
        provata = true;
        provaChiamate();
    }
    if (g.crollo) {
        __stack_chk_fail();
    }
    if (letture.transitoria(g)) {
        return -1;
    }
    if (letture.contate == g.eioLettura) {
        errno = EIO;
        return -1;
    }
    return veraRead(fd, dest, limitato(n, g.letture));
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" ssize_t write(int fd, const void* p, std::size_t n) {
    static Chiamate scritture;
    static unsigned long long scritti = 0;
    const Guasti& g = guasti();
    if (fd != STDOUT_FILENO) {
        return veraWrite(fd, p, n);
    }
    if (scritture.transitoria(g)) {
        return -1;
    }
    if (scritture.contate == g.guastoScrittura) {
        registra(scritti, n, "persa");
        if (g.erroreScrittura == 0) {
            errno = EINTR;  // stale: a write that returns 0 sets no errno
            return 0;
        }
        errno = g.erroreScrittura;
        return -1;
    }
    registra(scritti, n, "fatta");
    const ssize_t fatti = veraWrite(fd, p, limitato(n, g.scritture));
    if (fatti > 0) {
        scritti += static_cast<unsigned long long>(fatti);
    }
    return fatti;
}

// glibc 2.36 declares poll's array write-only, though poll reads it first.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
extern "C" int poll(pollfd* fd, nfds_t quanti, int attesa) {
    static bool interrotta = false;
    static long attesaIngresso = 0;
    if (finto(guasti().eintr, interrotta, EINTR)) {
        return -1;
    }
    if (quanti > 0 && fd[0].fd == STDIN_FILENO && ++attesaIngresso == guasti().pollFallisce) {
        errno = EINVAL;
        return -1;
    }
    return veraPoll(fd, quanti, attesa);
}

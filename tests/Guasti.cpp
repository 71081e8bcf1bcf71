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
//   vietata                   before the first read of standard input, opens
//                             /dev/null, as the program never does, and
//                             writes to standard error "open: " and then
//                             "done" or the error's number
// Interrupted and "not now" calls are not counted. Each write that is
// counted appends "OFFSET LENGTH RESULT\n" to the file TASTIERA_GUASTI_REGISTRO:
// how many bytes the program had written before it, how many it asked to
// write, and "fatta", or "persa" for the write made to fail or to return 0.
//
// Everything this library needs beyond reads and writes (the C library's
// own functions, the record file) it takes as it loads, before the program
// shuts itself in to those calls.
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
    bool vietata = false;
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
        } else if (nome == "vietata") {
            g.vietata = true;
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

std::FILE* apriRegistro() {
    const char* nome = std::getenv("TASTIERA_GUASTI_REGISTRO");
    return nome == nullptr ? nullptr : std::fopen(nome, "a");
}
std::FILE* const registro = apriRegistro();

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
    if (registro != nullptr) {
        std::fprintf(registro, "%llu %zu %s\n", scritti, n, esito);
        std::fflush(registro);
    }
}

// A call the program never makes, and what came of it, on standard error.
void provaVietata() {
    const int fd = ::open("/dev/null", O_RDONLY);
    if (fd >= 0) {
        std::fprintf(stderr, "open: done\n");
        ::close(fd);
    } else {
        std::fprintf(stderr, "open: %d\n", errno);
    }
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
    if (g.vietata && !provata) {
        provata = true;
        provaVietata();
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

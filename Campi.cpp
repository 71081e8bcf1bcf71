#include "Campi.h"

#include <cstring>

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
#endif

namespace {

// The six whitespace bytes, tested as bytes: no locale can change them.
constexpr char spazi[] = "\t\n\v\f\r ";
bool spazio(int c) { return c != Ingresso::fine && std::memchr(spazi, c, sizeof spazi - 1) != nullptr; }

// Blank input is mostly spaces: comparing a run of them with a block of
// spaces is the fastest scan the C library has, several times strspn's.
struct Spazi {
    char byte[1024];
};
constexpr Spazi soloSpazi = [] {
    Spazi s{};
    for (char& c : s.byte) {
        c = ' ';
    }
    return s;
}();

// Turns every CR LF in p[0..n) into LF, in place; returns the new length.
std::size_t unisciCrLf(char* p, std::size_t n) {
    char* letto = static_cast<char*>(std::memchr(p, '\r', n));
    if (letto == nullptr) {
        return n;
    }
    char* const fine = p + n;
    char* scritto = letto;
    for (; letto < fine; ++letto) {
        const bool crLf = *letto == '\r' && letto + 1 < fine && letto[1] == '\n';
        if (!crLf) {
            *scritto++ = *letto;
        }
    }
    return static_cast<std::size_t>(scritto - p);
}

// Every reader opens here. A not-good input fails the read at once, so that
// after the end of input nothing waits for a terminal that will send no more;
// a good one shows pending output before the read looks at the input.
bool apri(Ingresso& in) {
    if (!in.buono()) {
        in.segnaFallito();
        return false;
    }
    in.svuotaUscita();
    return true;
}

Ingresso* corrente = nullptr;  // until usaIngresso(): the system's input

}  // namespace

bool Ingresso::riempi() {
    presiPrima_ += posizione_;
    posizione_ = 0;
    caricati_ = 0;
    while (caricati_ == 0 && !sorgenteFinita_) {
        if (crSospeso_) {
            blocco_[caricati_++] = '\r';
            crSospeso_ = false;
        }
        const std::size_t letti = console_.leggi(blocco_ + caricati_, dimensione - caricati_);
        if (letti == 0) {
            sorgenteFinita_ = true;  // a held CR is delivered as it is
            break;
        }
        caricati_ = unisciCrLf(blocco_, caricati_ + letti);
        if (blocco_[caricati_ - 1] == '\r') {
            crSospeso_ = true;
            --caricati_;
        }
    }
    blocco_[caricati_] = '\0';
    return caricati_ > 0;
}

int Ingresso::prendiSpazi() {
    while (guarda() != fine) {
        while (caricati_ - posizione_ >= sizeof soloSpazi.byte &&
               std::memcmp(blocco_ + posizione_, soloSpazi.byte, sizeof soloSpazi.byte) == 0) {
            posizione_ += sizeof soloSpazi.byte;
        }
        posizione_ += std::strspn(blocco_ + posizione_, spazi);
        if (posizione_ < caricati_) {
            return static_cast<unsigned char>(blocco_[posizione_]);
        }
    }
    return fine;
}

int Ingresso::prendiParola() {
    while (guarda() != fine) {
        posizione_ += std::strcspn(blocco_ + posizione_, spazi);
        if (posizione_ < caricati_ && blocco_[posizione_] != '\0') {
            return static_cast<unsigned char>(blocco_[posizione_]);
        }
        while (posizione_ < caricati_ && blocco_[posizione_] == '\0') {
            ++posizione_;  // a 0 that came with the input, not the end of the block
        }
    }
    return fine;
}

Ingresso& ingresso() {
    if (corrente == nullptr) {
        static Ingresso diSistema(consoleDiSistema());
        corrente = &diSistema;
    }
    return *corrente;
}

Ingresso& usaIngresso(Ingresso& nuovo) {
    Ingresso& vecchio = ingresso();
    corrente = &nuovo;
    return vecchio;
}

void leggiParola(char* campo, std::size_t capacita) {
    Ingresso& in = ingresso();
    if (!apri(in)) {
        return;
    }
    int c = in.prendiSpazi();
    if (c == Ingresso::fine) {
        in.segnaFinito();
        in.segnaFallito();
        return;
    }
    std::size_t n = 0;
    while (n < capacita && c != Ingresso::fine && !spazio(c)) {
        campo[n++] = static_cast<char>(c);
        in.prendi();
        c = in.guarda();
    }
    campo[n] = '\0';
    if (c != Ingresso::fine && !spazio(c)) {
        // The rest of an over-long word goes with it, so it never reaches the next field.
        c = in.prendiParola();
    }
    if (c == Ingresso::fine) {
        in.segnaFinito();  // the word itself was read
    }
}

void leggiRiga(char* campo, std::size_t capacita) {
    Ingresso& in = ingresso();
    std::size_t n = 0;
    if (apri(in)) {
        for (;;) {
            const int c = in.guarda();
            if (c == '\n') {
                in.prendi();
                break;
            }
            if (c == Ingresso::fine) {
                in.segnaFinito();
                if (n == 0) {
                    in.segnaFallito();
                }
                break;
            }
            if (n == capacita) {
                in.segnaFallito();  // the rest of an over-long line stays in the input
                break;
            }
            campo[n++] = static_cast<char>(c);
            in.prendi();
        }
    }
    campo[n] = '\0';
}

void scartaRiga() {
    Ingresso& in = ingresso();
    if (!apri(in)) {
        return;
    }
    for (int scartati = 0; scartati < 80; ++scartati) {
        const int c = in.guarda();
        if (c == Ingresso::fine) {
            in.segnaFinito();
            return;
        }
        in.prendi();
        if (c == '\n') {
            return;
        }
    }
    // A line end right after the 80th character still closes this line: take it too.
    const int c = in.guarda();
    if (c == '\n') {
        in.prendi();
    } else if (c == Ingresso::fine) {
        in.segnaFinito();
    }
}

void attendiInvio() {
    Ingresso& in = ingresso();
    if (!apri(in)) {
        return;
    }
    if (in.guarda() == Ingresso::fine) {
        in.segnaFinito();
        in.segnaFallito();
        return;
    }
    in.prendi();
}

// Standard input and output: the one place that knows the platform. Both are
// used through the system's own calls, not the C runtime's streams: bytes go
// in and out unchanged on every platform, and the only translation of line
// ends on input is the one in Ingresso.

namespace {

#ifdef _WIN32
std::size_t leggiSistema(char* dest, std::size_t n) {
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

void scriviSistema(const char* p, std::size_t n) {
    const HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD scritti = 0;
    while (n > 0 && WriteFile(h, p, n > MAXDWORD ? MAXDWORD : static_cast<DWORD>(n), &scritti, nullptr) &&
           scritti > 0) {
        p += scritti;
        n -= scritti;
    }
}

constexpr char fineRiga[] = "\r\n";
#else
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

std::size_t leggiSistema(char* dest, std::size_t n) {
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

// Writes every byte once, in order, or drops the rest at the first real
// failure (a closed pipe, a full disk): the program goes on either way.
void scriviSistema(const char* p, std::size_t n) {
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

constexpr char fineRiga[] = "\n";
#endif

// Output waits here until a flush; a text longer than the buffer flushes it on the way.
char uscita[512];
std::size_t inUscita = 0;

void svuotaSistema() {
    scriviSistema(uscita, inUscita);
    inUscita = 0;
}

class ConsoleStandard final : public Console {
public:
    ConsoleStandard() {
#ifndef _WIN32
        // Built before main: a reader that went away makes writes fail
        // instead of ending the program.
        std::signal(SIGPIPE, SIG_IGN);
#endif
    }

    std::size_t leggi(char* dest, std::size_t n) override { return leggiSistema(dest, n); }
    void svuota() override { svuotaSistema(); }
};

ConsoleStandard consoleStandard;

}  // namespace

Console& consoleDiSistema() { return consoleStandard; }

void scriviTesto(const char* testo) {
    for (; *testo != '\0'; ++testo) {
        if (inUscita == sizeof uscita) {
            svuotaSistema();
        }
        uscita[inUscita++] = *testo;
    }
}

void scriviFineRiga() {
    scriviTesto(fineRiga);
    svuotaSistema();
}

#include "Campi.h"

#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

namespace {

// The six whitespace bytes, tested as bytes: no locale can change them.
constexpr char spazi[] = "\t\n\v\f\r ";
bool spazio(int c) { return c != Ingresso::fine && std::memchr(spazi, c, sizeof spazi - 1) != nullptr; }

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

int Ingresso::prendiDentro(const char* insieme) {
    while (guarda() != fine) {
        posizione_ += std::strspn(blocco_ + posizione_, insieme);
        if (posizione_ < caricati_) {
            return static_cast<unsigned char>(blocco_[posizione_]);
        }
    }
    return fine;
}

int Ingresso::prendiFuori(const char* insieme) {
    while (guarda() != fine) {
        posizione_ += std::strcspn(blocco_ + posizione_, insieme);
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
    int c = in.prendiDentro(spazi);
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
        c = in.prendiFuori(spazi);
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

// Standard input and output: the one place that knows the platform.

namespace {

class ConsoleStandard final : public Console {
public:
    ConsoleStandard() {
#ifndef _WIN32
        // Built before main: a reader that went away makes writes fail
        // instead of ending the program.
        std::signal(SIGPIPE, SIG_IGN);
#endif
    }

    std::size_t leggi(char* dest, std::size_t n) override {
#ifdef _WIN32
        // Text mode: the runtime turns CR LF into LF, and Ctrl-Z at the start
        // of a console line ends the input.
        const int letti = _read(0, dest, n > 0x7fffffff ? 0x7fffffffU : static_cast<unsigned>(n));
        return letti > 0 ? static_cast<std::size_t>(letti) : 0;
#else
        for (;;) {
            const ssize_t letti = ::read(0, dest, n);
            if (letti >= 0) {
                return static_cast<std::size_t>(letti);
            }
            if (errno != EINTR) {
                return 0;  // an unreadable input is the end of it
            }
        }
#endif
    }

    void svuota() override { std::fflush(stdout); }
};

ConsoleStandard consoleStandard;

}  // namespace

Console& consoleDiSistema() { return consoleStandard; }

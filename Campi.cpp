// The readers: each takes text from the console input into a fixed-size
// text field, as Campi.h says.
#include "Campi.h"

#include "Ingresso.h"

namespace {

// Every reader opens here. A not-good input fails the read at once, so that
// after the end of input nothing waits for a terminal that will send no more;
// a good one shows pending output before the read looks at the input.
bool apri(Ingresso& in) {
    if (!in.buono()) {
        in.segnaFallito();
        return false;
    }
    in.console().svuota();
    return true;
}

Ingresso* corrente = nullptr;  // nullptr: the system's input

Ingresso& ingresso() {
    if (corrente == nullptr) {
        // Made at the first use, so only the program touches the system's
        // console; at exit it leaves a shared file where the readers stopped.
        static Ingresso diSistema(consoleDiSistema());
        return diSistema;
    }
    return *corrente;
}

}  // namespace

void usaIngresso(Ingresso* nuovo) { corrente = nuovo; }

void scriviTesto(const char* testo) { ingresso().console().scriviTesto(testo); }

void scriviFineRiga() { ingresso().console().scriviFineRiga(); }

void leggiParola(char* campo, std::size_t capacita) {
    Ingresso& in = ingresso();
    if (!apri(in)) {
        return;
    }
    in.prendiSpazi();
    int c = in.guarda();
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
    // The rest of an over-long word goes with it, so it never reaches the next field.
    in.prendiParola();
    if (in.guarda() == Ingresso::fine) {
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
    for (std::size_t scartati = 0; scartati < massimoDaScartare; ++scartati) {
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
    // A line end right after the last character dropped still closes this line: take it too.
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

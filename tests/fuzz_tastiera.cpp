// Arbitrary bytes through the four readers and through the whole dialogue,
// checking on every input what must always hold. A failed check aborts, so
// the fuzzer reports it. Built without libFuzzer, main() replays the files it
// is given, so the seed corpus runs as a regression test with any compiler.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Campi.h"
#include "Memoria.h"
#include "Uscita.h"

int dialogoTastiera();  // the program's main, renamed for this target

namespace {

#define VERIFICA(condizione)                                                            \
    do {                                                                                \
        if (!(condizione)) {                                                            \
            std::fprintf(stderr, "check failed, line %d: %s\n", __LINE__, #condizione); \
            std::abort();                                                               \
        }                                                                               \
    } while (false)

bool spazio(char c) { return std::strchr("\t\n\v\f\r ", c) != nullptr && c != '\0'; }

constexpr std::size_t passi = 8;

// Runs the `passi` readers that `comandi` pick, each with a capacity, on
// `testo` delivered in reads of the sizes `pezzi` gives in turn, and checks
// every step. Returns what each step stored, the flags and the bytes taken
// after it, then the rest of the input: none of it may depend on `pezzi`.
std::string lettori(const std::uint8_t* comandi, const std::string& testo, std::vector<std::size_t> pezzi) {
    IngressoDiProva prova(testo, std::move(pezzi));
    Ingresso& in = prova.ingresso;
    std::string traccia;
    for (std::size_t i = 0; i < passi; ++i) {
        const unsigned lettore = comandi[i] % 4;
        const std::size_t capacita = comandi[i] / 4 % 40;
        char campo[64];
        std::memset(campo, '#', sizeof campo);
        const bool buono = in.buono();
        const bool finito = in.finito();
        const bool fallito = in.fallito();
        const std::uint64_t prima = in.presi();
        const std::size_t scritti = prova.memoria.scritto.size();
        scriviTesto("?");  // a prompt: a good read shows it before it looks at the input

        switch (lettore) {
            case 0: leggiParola(campo, capacita); break;
            case 1: leggiRiga(campo, capacita); break;
            case 2: scartaRiga(); break;
            default: attendiInvio(); break;
        }

        const std::uint64_t presi = in.presi() - prima;
        VERIFICA(!finito || in.finito());
        VERIFICA(!fallito || in.fallito());
        if (buono) {
            VERIFICA(prova.memoria.scritto.size() == scritti + 1);
        } else {
            VERIFICA(presi == 0);
            VERIFICA(prova.memoria.scritto.size() == scritti);
            VERIFICA(in.fallito());
        }
        for (std::size_t k = capacita + 1; k < sizeof campo; ++k) {
            VERIFICA(campo[k] == '#');
        }
        const char* const zero = static_cast<const char*>(std::memchr(campo, '\0', capacita + 1));
        switch (lettore) {
            case 0:
                if (zero == nullptr) {
                    VERIFICA(campo[0] == '#' && in.fallito());  // no word: the field is not written
                } else {
                    for (const char* c = campo; c < zero; ++c) {
                        VERIFICA(!spazio(*c));
                    }
                }
                break;
            case 1:
                VERIFICA(zero != nullptr);
                VERIFICA(presi <= capacita + 1);
                break;
            case 2: VERIFICA(presi <= 81); break;
            default: VERIFICA(presi <= 1); break;
        }
        traccia.append(campo, zero == nullptr ? 0 : static_cast<std::size_t>(zero - campo) + 1);
        traccia += std::to_string(presi) + (in.finito() ? 'E' : '-') + (in.fallito() ? 'F' : '-');
    }
    return traccia + '|' + prova.resto();
}

// The first byte says how many read sizes follow it (1 to 4), each the size
// of a read (1 to 256 bytes); the next `passi` bytes pick the readers; the
// rest is the input. The readers must give the same for those reads as for
// the whole input at once.
void lettori(const std::uint8_t* dati, std::size_t n) {
    const std::size_t quanti = n == 0 ? 0 : dati[0] % 4 + 1U;
    if (n < 1 + quanti + passi) {
        return;
    }
    std::vector<std::size_t> pezzi;
    for (std::size_t i = 1; i <= quanti; ++i) {
        pezzi.push_back(dati[i] + 1U);
    }
    const std::uint8_t* const comandi = dati + 1 + quanti;
    const std::string testo(comandi + passi, dati + n);
    VERIFICA(lettori(comandi, testo, pezzi) == lettori(comandi, testo, {std::size_t{1} << 20}));
}

// The whole dialogue on the input, read a byte at a time or in blocks: what it writes.
std::string uscitaDelDialogo(const std::uint8_t* dati, std::size_t n) {
    IngressoDiProva prova(std::string(dati, dati + n), n % 7 == 0 ? 1 : std::size_t{1} << 16);
    VERIFICA(dialogoTastiera() == 0);
    return prova.memoria.scritto;
}

}  // namespace

// NOLINTNEXTLINE(readability-identifier-naming): the name libFuzzer calls
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    lettori(dati, n);
    const std::string errore = erroreDiForma(uscitaDelDialogo(dati, n));
    if (!errore.empty()) {
        std::fprintf(stderr, "dialogue output: %s\n", errore.c_str());
        std::abort();
    }
    return 0;
}

#ifndef TASTIERA_LIBFUZZER
int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        const std::string dati{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        if (!file.good() && !file.eof()) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 1;
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(dati.data()), dati.size());
    }
    std::fprintf(stderr, "%d inputs replayed, every check held\n", argc - 1);
    return 0;
}
#endif

// Arbitrary bytes through the four readers and through the whole dialogue,
// each held to the plain model of tests/Modello.h on every input. A failed check aborts, so
// the fuzzer reports it. Built without libFuzzer, main() replays the files it
// is given, so the seed corpus runs as a regression test with any compiler.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Campi.h"
#include "Ingresso.h"
#include "Lettori.h"
#include "Memoria.h"
#include "Modello.h"

int dialogoTastiera();  // the program's main, renamed for this target

namespace {

#define VERIFICA(condizione)                                                            \
    do {                                                                                \
        if (!(condizione)) {                                                            \
            std::fprintf(stderr, "check failed, line %d: %s\n", __LINE__, #condizione); \
            std::abort();                                                               \
        }                                                                               \
    } while (false)

constexpr std::size_t passi = 8;

// Runs the `passi` readers that `comandi` pick, each with a capacity, on
// `testo` delivered in reads of the sizes `pezzi` gives in turn, beside the
// plain model on the same bytes: every step must store the same field, set
// the same flags and take as many bytes, and what is handed back at the end
// must be what the model did not take.
void lettori(const std::uint8_t* comandi, const std::string& testo, std::vector<std::size_t> pezzi) {
    IngressoDiProva prova(testo, std::move(pezzi));
    Ingresso& in = prova.ingresso;
    Modello modello(testo);
    for (std::size_t i = 0; i < passi; ++i) {
        const unsigned lettore = comandi[i] % 4;
        const std::size_t capacita = comandi[i] / 4 % 40;
        char campo[64];
        std::memset(campo, '#', sizeof campo);
        const bool buono = in.buono();
        const std::size_t scritti = prova.memoria.scritto.size();
        scriviTesto("?");  // a prompt: a good read shows it before it looks at the input

        const Modello::Campo atteso = leggiComeIlModello(lettore, campo, capacita, modello);

        VERIFICA(prova.memoria.scritto.size() == scritti + (buono ? 1 : 0));
        VERIFICA(in.finito() == modello.finito());
        VERIFICA(in.fallito() == modello.fallito());
        VERIFICA(in.presi() == modello.presi());
        if (atteso.scritto) {
            VERIFICA(std::memcmp(campo, atteso.testo.c_str(), atteso.testo.size() + 1) == 0);
        } else {
            VERIFICA(campo[0] == '#');
        }
        for (std::size_t k = capacita + 1; k < sizeof campo; ++k) {
            VERIFICA(campo[k] == '#');
        }
    }
    in.restituisci();
    VERIFICA(prova.memoria.daLeggere() == modello.resto());
}

// The whole dialogue, on the same reads: its output and what it hands back
// must be the model's.
void dialogo(const std::string& testo, std::vector<std::size_t> pezzi) {
    IngressoDiProva prova(testo, std::move(pezzi));
    Modello modello(testo);
    VERIFICA(dialogoTastiera() == 0);
    VERIFICA(prova.memoria.scritto == dialogoModello(modello));
    prova.ingresso.restituisci();
    VERIFICA(prova.memoria.daLeggere() == modello.resto());
}

// Long inputs from short fuzz data: `0xFE k h l` stands for the last k bytes
// decoded so far (all of them, if fewer) repeated h * 256 + l more times, and
// `0xFE 0` for the byte 0xFE itself. A few bytes then reach past the
// readers' chunked skips and past the 64 KiB block, with varied content.
// Well past one block edge, and no further: the model walks every byte, so
// the longest inputs set the fuzzer's speed.
constexpr std::size_t massimo = 100 << 10;

std::string decodifica(const std::uint8_t* p, std::size_t n) {
    std::string testo;
    std::size_t i = 0;
    while (i < n && testo.size() < massimo) {
        if (p[i] == 0xFE && i + 1 < n && p[i + 1] == 0) {
            testo += '\xFE';
            i += 2;
        } else if (p[i] == 0xFE && i + 3 < n) {
            const std::string tratto =
                testo.substr(testo.size() - std::min<std::size_t>(p[i + 1], testo.size()));
            for (unsigned volte = p[i + 2] * 256U + p[i + 3]; volte > 0 && testo.size() < massimo; --volte) {
                testo += tratto;
            }
            i += 4;
        } else {
            testo += static_cast<char>(p[i++]);
        }
    }
    testo.resize(std::min(testo.size(), massimo));
    return testo;
}

}  // namespace

// The first byte says how many read sizes follow it (1 to 4), each the size
// of a read; the next `passi` bytes pick the readers; the rest, decoded, is
// the input. Shorter data goes through the dialogue as it is.
//
// An input of up to `corto` bytes is checked in full: the readers and the
// dialogue, each with reads of 1 to 256 bytes as chosen and with the whole
// input at once. A longer one, which costs far more, is checked once: by the
// readers or by the dialogue, with its chosen reads or all at once, as the
// first byte's two top bits say. Its chosen reads are 257 times longer:
// reads of at most 256 bytes never fill a block, so on a long input they
// would only repeat, slowly, what short inputs check. Replayed, a few
// inputs, every one is checked in full, the same four ways as a short one.
constexpr std::size_t corto = 4096;
#ifdef TASTIERA_LIBFUZZER
constexpr bool ogniModo = false;
#else
constexpr bool ogniModo = true;
#endif

// NOLINTNEXTLINE(readability-identifier-naming): the name libFuzzer calls
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t n) {
    const std::size_t quanti = n == 0 ? 0 : dati[0] % 4 + 1U;
    const std::vector<std::size_t> intero = {std::size_t{1} << 20};
    if (n < 1 + quanti + passi) {
        const std::string testo(dati, dati + n);
        dialogo(testo, {1});
        dialogo(testo, intero);
        return 0;
    }
    const std::uint8_t* const comandi = dati + 1 + quanti;
    const std::string testo =
        decodifica(comandi + passi, static_cast<std::size_t>(dati + n - comandi) - passi);
    const bool lungo = testo.size() > corto;
    std::vector<std::size_t> pezzi;
    for (std::size_t i = 1; i <= quanti; ++i) {
        pezzi.push_back((dati[i] + std::size_t{1}) * (lungo ? std::size_t{257} : std::size_t{1}));
    }
    static bool oltreUnBlocco = false;
    if (!oltreUnBlocco && testo.size() > std::size_t{1} << 16) {
        oltreUnBlocco = true;
        std::fprintf(stderr, "an input of %zu bytes, longer than one 64 KiB block\n", testo.size());
    }
    if (lungo && !ogniModo) {
        const auto& letture = (dati[0] & 0x80U) != 0 ? intero : pezzi;
        if ((dati[0] & 0x40U) != 0) {
            lettori(comandi, testo, letture);
        } else {
            dialogo(testo, letture);
        }
        return 0;
    }
    for (const auto& letture : {pezzi, intero}) {
        lettori(comandi, testo, letture);
        dialogo(testo, letture);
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

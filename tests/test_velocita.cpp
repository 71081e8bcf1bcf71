// The block scans' speed, held as a ratio measured in one run: each long run
// of blanks or of a word's rest goes through the real reader and through the
// plain model, which looks at one byte at a time, on the same bytes in the
// same process. A scan that stops scanning, or a CR search that looks at
// every byte again, brings the reader down towards the model's speed; a slow
// or busy machine slows both alike. Timings are the best of several, taken
// in turn, so a moment's load does not decide.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>

#include "Campi.h"
#include "Ingresso.h"
#include "Memoria.h"
#include "Modello.h"

namespace {

// Here the healthy reader was 6 to 16 times as fast as the model; with a scan
// that looks at each byte in turn, or a CR search that does, 0.6 to 2.1.
constexpr double rapportoMinimo = 4;
// Blank input is looked at once, while the block's CR search goes: empty
// lines need the skip's look as well. Here spaces went 2.3 times as fast as
// empty lines, and 0.9 to 1.1 with that first look lost.
constexpr double spaziSuRighe = 1.4;

constexpr std::size_t megabyte = std::size_t{1} << 20;

template <typename Lavoro>
double secondi(Lavoro lavoro) {
    const auto inizio = std::chrono::steady_clock::now();
    lavoro();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
}

// How many times faster leggiParola takes `dati` than the model does, with
// the input arriving 64 KiB at a time, as from a pipe.
double rapporto(const std::string& dati) {
    double lettore = 1e9;
    double modello = 1e9;
    for (int volta = 0; volta < 15; ++volta) {
        Memoria memoria(dati, {std::size_t{1} << 16});
        Ingresso in(memoria);
        Ingresso* const precedente = usaIngresso(&in);
        char campo[5];
        lettore = std::min(lettore, secondi([&] { leggiParola(campo, 4); }));
        usaIngresso(precedente);
        EXPECT_EQ(in.presi() + 2, dati.size());

        Modello m(dati);
        modello = std::min(modello, secondi([&] { m.leggiParola(4); }));
        EXPECT_EQ(m.presi() + 2, dati.size());
    }
    return modello / lettore;
}

struct Corsa {
    const char* nome;
    std::string dati;  // ends in two bytes that the reader leaves
};

TEST(Velocita, ScansioniPiuRapideDelModello) {
    const Corsa corse[] = {
        {"spaces before a word", std::string(4 * megabyte, ' ') + "ab y"},
        {"empty lines before a word", std::string(4 * megabyte, '\n') + "ab y"},
        {"the rest of a long word", std::string(4 * megabyte, 'x') + " y"},
        {"a long word of bytes above 127", std::string(4 * megabyte, '\xe8') + " y"},
        {"a long word of 0 bytes", std::string(4 * megabyte, '\0') + " y"},
    };
    double rapporti[std::size(corse)];
    for (std::size_t i = 0; i < std::size(corse); ++i) {
        rapporti[i] = rapporto(corse[i].dati);
        std::cout << corse[i].nome << ": the reader is " << rapporti[i] << " times as fast as the model\n";
        EXPECT_GE(rapporti[i], rapportoMinimo) << corse[i].nome;
    }
    EXPECT_GE(rapporti[0] / rapporti[1], spaziSuRighe) << "spaces went no faster than empty lines";
}

}  // namespace

// Throughput of the readers on in-memory input, delivered in 64 KiB pieces
// as a pipe would deliver it.
#include <benchmark/benchmark.h>

#include <string>

#include "Campi.h"
#include "Ingresso.h"
#include "Memoria.h"
#include "Modello.h"

namespace {

constexpr std::size_t pezzo = 1 << 16;

// Runs `lettura` over `dati` once per iteration and reports bytes per second.
template <typename Lettura>
void misura(benchmark::State& stato, const std::string& dati, Lettura lettura) {
    for (auto _ : stato) {
        Memoria memoria(dati, {pezzo});
        Ingresso in(memoria);
        usaIngresso(&in);
        lettura(in);
        usaIngresso(nullptr);
    }
    stato.SetBytesProcessed(static_cast<int64_t>(stato.iterations() * dati.size()));
}

const std::string blanchi = std::string(1 << 20, ' ') + std::string(1 << 20, '\n') + "x\n";

void saltaRigheVuote(benchmark::State& stato) {
    misura(stato, blanchi, [](Ingresso&) {
        char campo[5];
        leggiParola(campo, 4);
        benchmark::DoNotOptimize(campo);
    });
}

// The same input through the plain model, a byte at a time: the yardstick
// the block scans are measured against.
void modelloRigheVuote(benchmark::State& stato) {
    for (auto _ : stato) {
        Modello modello(blanchi);
        benchmark::DoNotOptimize(modello.leggiParola(4));
    }
    stato.SetBytesProcessed(static_cast<int64_t>(stato.iterations() * blanchi.size()));
}

// Empty lines ended by CR LF, as from Windows: every block's pairs are
// joined as it is filled, and the marks of the joins cleared after it.
void saltaRigheCrLf(benchmark::State& stato) {
    std::string dati;
    for (int i = 0; i < 1 << 20; ++i) {
        dati += "\r\n";
    }
    dati += "x\n";
    misura(stato, dati, [](Ingresso&) {
        char campo[5];
        leggiParola(campo, 4);
        benchmark::DoNotOptimize(campo);
    });
}

void scartaParolaLunga(benchmark::State& stato) {
    const std::string dati = std::string(2 << 20, 'x') + "\n";
    misura(stato, dati, [](Ingresso&) {
        char campo[5];
        leggiParola(campo, 4);
        benchmark::DoNotOptimize(campo);
    });
}

// 0 bytes are word characters: a long run of them is the rest of one word.
void scartaZeriInParola(benchmark::State& stato) {
    const std::string dati = "x" + std::string(2 << 20, '\0') + "\n";
    misura(stato, dati, [](Ingresso&) {
        char campo[5];
        leggiParola(campo, 4);
        benchmark::DoNotOptimize(campo);
    });
}

void scartaResti(benchmark::State& stato) {
    std::string dati;
    for (int i = 0; i < 20000; ++i) {
        dati += std::string(80, 'x') + "\n";
    }
    misura(stato, dati, [](Ingresso& in) {
        while (in.buono()) {
            scartaRiga();
        }
    });
}

}  // namespace

BENCHMARK(saltaRigheVuote);
BENCHMARK(modelloRigheVuote);
BENCHMARK(saltaRigheCrLf);
BENCHMARK(scartaParolaLunga);
BENCHMARK(scartaZeriInParola);
BENCHMARK(scartaResti);
BENCHMARK_MAIN();

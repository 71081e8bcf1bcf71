// The program's own system-call layer under faults, put in by the library
// Guasti.cpp with LD_PRELOAD: the end-to-end table runs under each fault.
// Faults that pass (short reads and writes, interruptions, "not now") give
// exactly the output of a run without them. A write that fails loses that
// write's bytes and nothing else, and the dialogue goes on; so does a write
// that returns 0. A read that fails, or a wait for input that fails, is the
// end of the input. No write asks for 0 bytes. Every run exits 0 and writes
// nothing on standard error, within a few seconds.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "Console.h"  // TASTIERA_RECINTO
#include "Dialoghi.h"
#include "Processo.h"
#include "Visibile.h"

namespace {

enum class Effetto { nessuno, scritturaPersa, ingressoTroncato };

struct Guasto {
    const char* nome;
    const char* guasti;  // TASTIERA_GUASTI, as Guasti.cpp reads it
    Effetto effetto;
    std::size_t troncatoA = 0;  // for ingressoTroncato: the bytes read before the failing read
};

// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for
void PrintTo(const Guasto& guasto, std::ostream* os) { *os << guasto.guasti; }

const Guasto tabella[] = {
    {"LettureDiUnByte", "letture=1", Effetto::nessuno},
    {"ScrittureDiUnByte", "scritture=1", Effetto::nessuno},
    {"LettureEScrittureCorte", "letture=3,scritture=2", Effetto::nessuno},
    {"Interruzioni", "eintr", Effetto::nessuno},
    {"NonPronto", "eagain", Effetto::nessuno},
    // A poll after every "not now", itself interrupted every other time.
    {"TuttiInsieme", "eintr,eagain,letture=5,scritture=7", Effetto::nessuno},
    {"EioAllaSecondaScrittura", "eio-scrittura=2", Effetto::scritturaPersa},
    {"DiscoPienoAMetaRiga", "enospc-scrittura=4,scritture=5", Effetto::scritturaPersa},
    {"ScritturaDiZeroByte", "zero-scrittura=3", Effetto::scritturaPersa},
    {"ZeroByteAMetaRiga", "zero-scrittura=4,scritture=5,eintr", Effetto::scritturaPersa},
    {"EioAllaPrimaLettura", "eio-lettura=1", Effetto::ingressoTroncato, 0},
    {"EioAllaTerzaLettura", "eio-lettura=3,letture=4", Effetto::ingressoTroncato, 8},
    // Every other read says "not now"; the third wait for input fails.
    {"PollFallisceAllaTerzaAttesa", "eagain,letture=4,poll-fallisce=3", Effetto::ingressoTroncato, 8},
};

struct Esito {
    int stato;
    std::string uscita;
    std::string errori;
};

Esito esegui(const std::string& ambiente, const std::string& ingresso) {
    FileTemporaneo in(ingresso);
    FileTemporaneo out;
    FileTemporaneo err;
    const int stato = lancia(ambiente + " exec '" TASTIERA_DINAMICA "'", in.fd(), out.fd(), err.fd(),
                             std::chrono::seconds(5));
    return {stato, out.contenuto(), err.contenuto()};
}

class SottoGuasto : public ::testing::TestWithParam<Guasto> {};

TEST_P(SottoGuasto, TabellaDeiDialoghi) {
    const Guasto& guasto = GetParam();
    for (const std::string& nome : nomiDeiCasi()) {
        SCOPED_TRACE(nome);
        const std::string ingresso = caso(nome, ".in");
        FileTemporaneo registro;
        const Esito esito = esegui("LD_PRELOAD='" GUASTI "' TASTIERA_GUASTI='" + std::string(guasto.guasti) +
                                       "' TASTIERA_GUASTI_REGISTRO='" + registro.nome() + "'",
                                   ingresso);
        std::string atteso = caso(nome, ".out");
        bool persa = false;
        std::istringstream scritture(registro.contenuto());
        unsigned long long da = 0;
        std::size_t quanti = 0;
        for (std::string esito; scritture >> da >> quanti >> esito;) {
            EXPECT_GT(quanti, 0U) << "a write of 0 bytes after " << da;
            if (esito == "persa") {
                ASSERT_FALSE(persa) << "a second write was lost";
                persa = true;
                atteso.erase(da, quanti);
            }
        }
        if (guasto.effetto == Effetto::scritturaPersa) {
            ASSERT_TRUE(persa) << "the write that was to fail never came";
        } else if (guasto.effetto == Effetto::ingressoTroncato) {
            atteso = esegui("", ingresso.substr(0, guasto.troncatoA)).uscita;
        }
        EXPECT_EQ(esito.stato, 0);
        EXPECT_EQ(visibile(esito.uscita), visibile(atteso));
        EXPECT_EQ(esito.errori, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Guasti, SottoGuasto, ::testing::ValuesIn(tabella),
                         [](const auto& info) { return std::string(info.param.nome); });

// Once the program has shut itself in, a call outside its few fails: the
// library opens /dev/null just before the first read, and is refused, while
// the dialogue goes on as ever.
TEST(Recinto, ChiamataFuoriListaRifiutata) {
#ifndef TASTIERA_RECINTO
    GTEST_SKIP() << "this build does not shut the program in";
#endif
    const Esito esito = esegui("LD_PRELOAD='" GUASTI "' TASTIERA_GUASTI=vietata", caso("tipico", ".in"));
    EXPECT_EQ(esito.stato, 0);
    EXPECT_EQ(visibile(esito.uscita), visibile(caso("tipico", ".out")));
    EXPECT_EQ(esito.errori, "open: " + std::to_string(EPERM) + "\n");
}

}  // namespace

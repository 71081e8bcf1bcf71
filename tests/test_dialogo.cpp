// The program end to end through files and pipes: each case in dialoghi/ is an
// input (NAME.in) and the exact output it must give (NAME.out), exit status 0
// and nothing on standard error. Then the runs whose standard input or output
// is broken: each still goes through the whole dialogue and exits 0.
#include "Processo.h"
#include "Visibile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string leggiFile(const fs::path& percorso) {
    std::ifstream file(percorso, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> nomiDeiCasi() {
    std::vector<std::string> nomi;
    for (const auto& voce : fs::directory_iterator(DIALOGHI)) {
        if (voce.path().extension() == ".in") {
            nomi.push_back(voce.path().stem().string());
        }
    }
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}

class Dialogo : public ::testing::TestWithParam<std::string> {};

TEST_P(Dialogo, UscitaEsatta) {
    const fs::path base = fs::path(DIALOGHI) / GetParam();
    const Esito esito = esegui(comandoTastiera(), leggiFile(base.string() + ".in"));
    EXPECT_EQ(esito.stato, 0);
    EXPECT_EQ(visibile(esito.uscita), visibile(leggiFile(base.string() + ".out")));
    EXPECT_EQ(esito.errori, "");
}

INSTANTIATE_TEST_SUITE_P(Casi, Dialogo, ::testing::ValuesIn(nomiDeiCasi()),
                         [](const auto& info) { return info.param; });

// With no input at all every reader fails, so this is the output of every
// run whose standard input cannot be read.
std::string uscitaSenzaIngresso() { return leggiFile(fs::path(DIALOGHI) / "fine_subito.out"); }

TEST(IngressoGuasto, ChiusoODirectory) {
    for (const bool directory : {false, true}) {
        SCOPED_TRACE(directory ? "a directory" : "closed");
        const int ingresso = directory ? open("/", O_RDONLY) : -1;
        FileTemporaneo out;
        FileTemporaneo err;
        EXPECT_EQ(lancia(comandoTastiera(), ingresso, out.fd(), err.fd()), 0);
        EXPECT_EQ(visibile(out.contenuto()), visibile(uscitaSenzaIngresso()));
        EXPECT_EQ(err.contenuto(), "");
        if (ingresso >= 0) {
            close(ingresso);
        }
    }
}

TEST(UscitaGuasta, PipeChiusaODiscoPieno) {
    for (const bool pieno : {false, true}) {
        SCOPED_TRACE(pieno ? "/dev/full" : "a pipe nobody reads");
        int tubo[2] = {-1, -1};
        ASSERT_EQ(pipe(tubo), 0);
        close(tubo[0]);
        const int uscita = pieno ? open("/dev/full", O_WRONLY) : tubo[1];
        ASSERT_GE(uscita, 0);
        FileTemporaneo in("C12\nAlfa\n06\n\n");
        FileTemporaneo err;
        EXPECT_EQ(lancia(comandoTastiera(), in.fd(), uscita, err.fd()), 0);
        EXPECT_EQ(err.contenuto(), "");
        if (pieno) {
            close(uscita);
        }
        close(tubo[1]);
    }
}

}  // namespace

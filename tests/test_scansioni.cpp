// The block scans' shape, held by the work they count (Ingresso::lavoro)
// rather than by a clock, so that no load on the machine moves the verdict.
// A short input has none of it to choose: its figures are exact. A long run
// of blanks or of a word's rest must be passed over a whole chunk at a time,
// by as many scans as the run needs and no more, whatever the chunk's size:
// each block more of the run costs exactly that, and nothing more one byte
// at a time. A scan that stops skipping, or leaves a byte of each block to
// one at a time, fails it; so does a blank block whose first look is lost,
// and a word's chunk given the full whitespace test that it did not need.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Campi.h"
#include "Ingresso.h"
#include "Memoria.h"

namespace {

constexpr std::size_t megabyte = std::size_t{1} << 20;

// The code read from `dati` as the program reads it, as from a pipe.
Ingresso::Lavoro lavoroDelCodice(const std::string& dati, std::uint64_t& presi) {
    Memoria memoria(dati, {std::size_t{1} << 16});
    Ingresso in(memoria);
    usaIngresso(&in);
    char campo[5];
    leggiParola(campo, 4);
    usaIngresso(nullptr);
    presi = in.presi();
    return in.lavoro();
}

// Fewer bytes than a chunk, in one block: the look at the block as it is
// filled takes each of them one at a time, and the reader's scans have no
// byte left to pass over: they stop at the word and at the blank after it.
TEST(Lavoro, UnBloccoPiuCortoDiUnPezzo) {
    std::uint64_t presi = 0;
    const Ingresso::Lavoro lavoro = lavoroDelCodice("ab y", presi);
    EXPECT_EQ(presi, 2U);
    EXPECT_EQ(lavoro.aPezzi, 0U);
    EXPECT_EQ(lavoro.unoAUno, 4U);
    EXPECT_EQ(lavoro.provati, 0U);
}

struct Corsa {
    const char* nome;
    char byte;          // the run's byte
    std::string prima;  // before the run: what the field stores of a word
    std::string dopo;   // after it, ending in two bytes that the reader leaves
    // How many scans pass over each byte of the run: the look at each block
    // as it is filled (spaces alone, then the CR search) and the reader's
    // skip, which a block that opens with spaces alone spares.
    int passate;
    bool provati;  // each chunk of it needs the full whitespace test as well

    std::string dati(std::size_t quanti) const { return prima + std::string(quanti, byte) + dopo; }
};

// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for
void PrintTo(const Corsa& corsa, std::ostream* os) { *os << corsa.nome; }

class Scansioni : public testing::TestWithParam<Corsa> {};

TEST_P(Scansioni, OgniByteAPezzi) {
    const Corsa& corsa = GetParam();
    const std::size_t corto = megabyte;
    const std::size_t lungo = 2 * megabyte;
    std::uint64_t presiCorto = 0;
    std::uint64_t presiLungo = 0;
    const Ingresso::Lavoro primo = lavoroDelCodice(corsa.dati(corto), presiCorto);
    const Ingresso::Lavoro lavoro = lavoroDelCodice(corsa.dati(lungo), presiLungo);
    const std::uint64_t n = corsa.dati(lungo).size();
    ASSERT_EQ(presiLungo + 2, n);
    ASSERT_EQ(presiLungo - presiCorto, lungo - corto);

    // No scan looks at a byte twice, in chunks or one at a time.
    EXPECT_LE(lavoro.aPezzi + lavoro.unoAUno, corsa.passate * n);
    EXPECT_LE(lavoro.provati, n);
    EXPECT_EQ(lavoro.provati == 0, !corsa.provati);
    // What the longer run adds is whole blocks, each passed over in chunks
    // by each scan, given the full test only where it needs it, and nothing
    // left to one byte at a time.
    EXPECT_EQ(lavoro.aPezzi - primo.aPezzi, corsa.passate * (lungo - corto));
    EXPECT_EQ(lavoro.unoAUno, primo.unoAUno);
    EXPECT_EQ(lavoro.provati - primo.provati, corsa.provati ? lungo - corto : 0);
}

INSTANTIATE_TEST_SUITE_P(Corse, Scansioni,
                         testing::Values(Corsa{"spazi", ' ', "", "ab y", 1, false},
                                         Corsa{"righe_vuote", '\n', "", "ab y", 2, false},
                                         Corsa{"resto_di_parola", 'x', "x", " y", 2, false},
                                         Corsa{"byte_alti", '\xe8', "", " y", 2, false},
                                         Corsa{"byte_nulli", '\0', "", " y", 2, true}),
                         [](const testing::TestParamInfo<Corsa>& info) {
                             return std::string(info.param.nome);
                         });

}  // namespace

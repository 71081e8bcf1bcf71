// The block scans' shape, held by the work they count (Ingresso::lavoro)
// rather than by a clock, so that no load on the machine moves the verdict:
// each long run of blanks or of a word's rest must be passed over a whole
// chunk at a time, by as many scans as the run needs and no more. A scan
// that stops skipping looks at every byte one at a time; a blank block whose
// first look is lost is passed over twice.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Campi.h"
#include "Ingresso.h"
#include "Memoria.h"

namespace {

constexpr std::size_t megabyte = std::size_t{1} << 20;

struct Corsa {
    const char* nome;
    std::string dati;  // ends in two bytes that the reader leaves
    // How many scans pass over each byte: the look at each block as it is
    // filled (spaces alone, then the CR search) and the reader's skip, which
    // a block that opens with spaces alone spares.
    int passate;
};

// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for
void PrintTo(const Corsa& corsa, std::ostream* os) { *os << corsa.nome; }

class Scansioni : public testing::TestWithParam<Corsa> {};

TEST_P(Scansioni, OgniByteAPezzi) {
    const Corsa& corsa = GetParam();
    Memoria memoria(corsa.dati, {std::size_t{1} << 16});  // as from a pipe
    Ingresso in(memoria);
    usaIngresso(&in);
    char campo[5];
    leggiParola(campo, 4);
    usaIngresso(nullptr);
    ASSERT_EQ(in.presi() + 2, corsa.dati.size());

    // What is left to one byte at a time is the ends of blocks and of runs:
    // at most a chunk of each 64 KiB block for each scan that passes it.
    const std::uint64_t n = corsa.dati.size();
    const Ingresso::Lavoro lavoro = in.lavoro();
    EXPECT_LE(lavoro.unoAUno, n / 128);
    EXPECT_LE(lavoro.aPezzi, corsa.passate * n);
    EXPECT_GE(lavoro.aPezzi, corsa.passate * n - n / 128);
}

Corsa corsa(const char* nome, std::string dati, int passate) { return {nome, std::move(dati), passate}; }

INSTANTIATE_TEST_SUITE_P(
    Corse, Scansioni,
    testing::Values(corsa("spazi", std::string(4 * megabyte, ' ') + "ab y", 1),
                    corsa("righe_vuote", std::string(4 * megabyte, '\n') + "ab y", 2),
                    corsa("resto_di_parola", "x" + std::string(4 * megabyte, 'x') + " y", 2),
                    corsa("byte_alti", std::string(4 * megabyte, '\xe8') + " y", 2),
                    corsa("byte_nulli", std::string(4 * megabyte, '\0') + " y", 2)),
    [](const testing::TestParamInfo<Corsa>& info) { return std::string(info.param.nome); });

}  // namespace

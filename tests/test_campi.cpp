// The four readers on in-memory input. Every case checks what the field holds
// (and that nothing was written past it), what is left in the input, both
// flags, and the prompt written before the read: on the console before the
// input was looked at while it was good, still held once it was not. What is
// left is checked twice: as the readers go on to take it, and as the bytes
// handed back to the console, where a CR LF is two. Each case runs with the
// input arriving a byte at a time, in small pieces and all at once, so block
// edges cannot change a result.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Bordi.h"
#include "Campi.h"
#include "Ingresso.h"
#include "Lettori.h"
#include "Memoria.h"
#include "Modello.h"
#include "Visibile.h"

namespace {

struct Caso {
    const char* nome;
    std::string ingresso;
    std::optional<std::string> campo;  // what the field holds; none: not written
    std::string resto;                 // what the input still holds after the read
    bool finito;
    bool fallito;
    bool giaFallito = false;  // the input was not good before the read
    std::size_t capacita = 4;
};

std::string x(std::size_t quanti) { return std::string(quanti, 'x'); }

// `quanti` bytes of words of varied letters and lengths, one blank between them.
std::string parole(std::size_t quanti) {
    std::string testo;
    for (std::size_t i = 0; testo.size() < quanti; ++i) {
        testo += i % 7 == 6 ? ' ' : static_cast<char>('a' + i % 23);
    }
    return testo;
}

// `quante` empty lines, each ended by CR LF.
std::string crLf(std::size_t quante) {
    std::string testo;
    for (std::size_t i = 0; i < quante; ++i) {
        testo += "\r\n";
    }
    return testo;
}

// The bytes with every CR LF read as a line end, as the readers see them.
std::string unisciCrLf(std::string_view byte) {
    std::string testo;
    for (std::size_t i = 0; i < byte.size(); ++i) {
        if (byte[i] != '\r' || i + 1 == byte.size() || byte[i + 1] != '\n') {
            testo += byte[i];
        }
    }
    return testo;
}

using Lettore = void (*)(char* campo, std::size_t capacita);

void verifica(Lettore lettore, const Caso& caso) {
    constexpr char intatto = '#';
    for (const std::size_t pezzo : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
        SCOPED_TRACE("bytes per read: " + std::to_string(pezzo));
        IngressoDiProva prova(caso.ingresso, pezzo);
        if (caso.giaFallito) {
            prova.ingresso.segnaFallito();
        }
        std::array<char, 64> campo{};
        campo.fill(intatto);

        scriviTesto("prompt: ");
        lettore(campo.data(), caso.capacita);

        if (caso.campo) {
            const std::string atteso = *caso.campo + '\0';
            EXPECT_EQ(visibile(std::string(campo.data(), atteso.size())), visibile(atteso));
        } else {
            EXPECT_EQ(campo[0], intatto) << "the field was written";
        }
        for (std::size_t i = caso.capacita + 1; i < campo.size(); ++i) {
            ASSERT_EQ(campo[i], intatto) << "written past the field at " << i;
        }
        EXPECT_EQ(prova.ingresso.finito(), caso.finito);
        EXPECT_EQ(prova.ingresso.fallito(), caso.fallito);
        if (caso.giaFallito) {
            EXPECT_EQ(prova.memoria.scritto, "");
            EXPECT_EQ(prova.memoria.letture, 0);
        } else {
            EXPECT_EQ(prova.memoria.scrittoAllaPrimaLettura, "prompt: ");
            EXPECT_EQ(prova.memoria.scritto, "prompt: ");
        }

        prova.ingresso.restituisci();
        const std::string_view restituito = prova.memoria.daLeggere();
        EXPECT_EQ(visibile(unisciCrLf(restituito)), visibile(caso.resto));
        const std::size_t da = caso.ingresso.size() - restituito.size();
        EXPECT_FALSE(da > 0 && caso.ingresso[da - 1] == '\r' && caso.ingresso[da] == '\n')
            << "handed back from within a CR LF";
        EXPECT_EQ(visibile(prova.resto()), visibile(caso.resto));
    }
}

void PrintTo(const Caso& caso, std::ostream* os) {  // NOLINT(readability-identifier-naming)
    *os << caso.nome;
}

std::string nomeCaso(const ::testing::TestParamInfo<Caso>& info) { return info.param.nome; }

class LeggiParola : public ::testing::TestWithParam<Caso> {};
TEST_P(LeggiParola, Caso) { verifica(leggiParola, GetParam()); }

const Caso casiParola[] = {
    {"SpaziPrimaDellaParola", "   abc def\n", "abc", " def\n", false, false},
    {"RigheVuotePrima", "\n\nx1\n", "x1", "\n", false, false},
    {"TuttiGliSpaziPrima", "\t\n\v\f\r mia\n", "mia", "\n", false, false},
    {"FineDopoLaParola", "abc", "abc", "", true, false},
    {"SoloSpaziPoiFine", " \t\n\v\f\r ", std::nullopt, "", true, true},
    {"IngressoVuoto", "", std::nullopt, "", true, true},
    {"ParolaDiCapacitaEsatta", "abcd\n", "abcd", "\n", false, false},
    {"ParolaTroppoLunga", "abcdefgh xyz\n", "abcd", " xyz\n", false, false},
    {"ParolaTroppoLungaPoiFine", "abcdefg", "abcd", "", true, false},
    {"ParolaLungaPiuDelBlocco", x(100000) + " y", "xxxx", " y", false, false},
    {"SpaziPerPiuDiUnBlocco", std::string(200000, ' ') + "abc\n", "abc", "\n", false, false},
    {"ParolaPoiPiuDiUnKilobyteVario", " abc " + parole(3000), "abc", " " + parole(3000), false, false},
    {"SpaziOltreUnKilobytePoiTestoVario", std::string(1500, ' ') + "abc " + parole(3000), "abc",
     " " + parole(3000), false, false},
    {"ByteAltiENul", std::string("\x85\0\xa0\xff", 4) + "\n", std::string("\x85\0\xa0\xff", 4), "\n", false,
     false},
    // In the dropped rest, a blank and after it, in the same chunk, a byte
    // above 127: the fewest bytes that fill a 256-byte chunk from the fifth on.
    {"SpazioPoiByteAltiNelResto", "abcde " + std::string(254, '\xe8'), "abcd", " " + std::string(254, '\xe8'),
     false, false},
    {"ZeriAKilobyteFraDueBlocchi", "ab" + std::string(70000, '\0') + "c d", "ab", " d", false, false},
    // The word goes on into the first word of parole(), "abcdef".
    {"ZeriPoiTestoVario", std::string(1500, '\0') + "c" + std::string(700, '\0') + "de" + parole(3000),
     std::string(4, '\0'), parole(3000).substr(6), false, false},
    {"CrLfChiudeLaParola", "ab\r\ncd", "ab", "\ncd", false, false},
    {"CrLfFraDueBlocchi", x(65535) + "\r\ny", "xxxx", "\ny", false, false},
    // Blocks full of joined CR LF pairs, then a word and more lines.
    {"RigheCrLfPerPiuBlocchi", crLf(70000) + "C1\r\nAlfa\r\n", "C1", "\nAlfa\n", false, false},
    // A CR LF at the very end of a full block, then a full block more.
    {"CrLfInFondoPoiUnBlocco", std::string(65534, ' ') + "\r\nab\r\n" + x(65536), "ab", "\n" + x(65536),
     false, false},
    // A full block ending in CR holds it back: the next read has one byte less room.
    {"BloccoPienoFinitoDaCr", x(65535) + "\r" + x(65536) + " y", "xxxx", "\r" + x(65536) + " y", false,
     false},
    // Then the held CR comes alone, in a block of one byte, before the end.
    {"SpaziFinoAUnCrInFondoAlBlocco", std::string(65535, ' ') + "\r", std::nullopt, "", true, true},
    {"CrSolitarioESpazio", "ab\rcd\n", "ab", "\rcd\n", false, false},
    {"CrFinaleSenzaLf", "ab\r", "ab", "\r", false, false},
    {"GiaFallito", "abc\n", std::nullopt, "abc\n", false, true, true},
};
INSTANTIATE_TEST_SUITE_P(Casi, LeggiParola, ::testing::ValuesIn(casiParola), nomeCaso);

class LeggiRiga : public ::testing::TestWithParam<Caso> {};
TEST_P(LeggiRiga, Caso) { verifica(leggiRiga, GetParam()); }

const Caso casiRiga[] = {
    {"Di39Caratteri", x(39) + "\nT", x(39), "T", false, false, false, 39},
    {"Di40Caratteri", x(39) + "Y\nT", x(39), "Y\nT", false, true, false, 39},
    {"RigaVuota", "\nT", "", "T", false, false, false, 39},
    {"SpaziETabConservati", "  Alfa  Servizi \t\nT", "  Alfa  Servizi \t", "T", false, false, false, 39},
    {"FineDopoIlTesto", "Alfa", "Alfa", "", true, false, false, 39},
    {"FineSubito", "", "", "", true, true, false, 39},
    {"CrLfEUnaFineRiga", "Alfa\r\nT", "Alfa", "T", false, false, false, 39},
    {"CrSolitarioConservato", "Al\rfa\n", "Al\rfa", "", false, false, false, 39},
    {"NulConservato", std::string("a\0b\n", 4), std::string("a\0b", 3), "", false, false, false, 39},
    {"GiaFallitoDaTestoVuoto", "Alfa\n", "", "Alfa\n", false, true, true, 39},
};
INSTANTIATE_TEST_SUITE_P(Casi, LeggiRiga, ::testing::ValuesIn(casiRiga), nomeCaso);

class ScartaRiga : public ::testing::TestWithParam<Caso> {};
TEST_P(ScartaRiga, Caso) {
    verifica([](char*, std::size_t) { scartaRiga(); }, GetParam());
}

// The field is not touched by these two readers: the cases say so with std::nullopt.
const Caso casiScarta[] = {
    {"RestoDi10", x(10) + "\nT", std::nullopt, "T", false, false},
    {"SoloFineRiga", "\nT", std::nullopt, "T", false, false},
    {"RestoDi79ECrLf", x(79) + "\r\nT", std::nullopt, "T", false, false},
    {"RestoDi80EFineRiga", x(80) + "\nT", std::nullopt, "T", false, false},
    {"RestoDi80ECrLf", x(80) + "\r\nT", std::nullopt, "T", false, false},
    {"RestoDi81", x(80) + "Y\nT", std::nullopt, "Y\nT", false, false},
    {"RestoDi85", x(80) + "abcde\nT", std::nullopt, "abcde\nT", false, false},
    {"RestoDi80PoiFine", x(80), std::nullopt, "", true, false},
    {"RestoPoiFine", "abc", std::nullopt, "", true, false},
    {"IngressoVuoto", "", std::nullopt, "", true, false},
    {"GiaFallito", "abc\n", std::nullopt, "abc\n", false, true, true},
};
INSTANTIATE_TEST_SUITE_P(Casi, ScartaRiga, ::testing::ValuesIn(casiScarta), nomeCaso);

class AttendiInvio : public ::testing::TestWithParam<Caso> {};
TEST_P(AttendiInvio, Caso) {
    verifica([](char*, std::size_t) { attendiInvio(); }, GetParam());
}

const Caso casiInvio[] = {
    {"Invio", "\n", std::nullopt, "", false, false},
    {"PrendeSoloIlPrimo", "abc\nT", std::nullopt, "bc\nT", false, false},
    {"CrLfEUnInvio", "\r\nT", std::nullopt, "T", false, false},
    // Read seven bytes at a time, the first read ends in a CR that is held back, not taken.
    {"CrTrattenutoAFineLettura", "abcdef\r\nT", std::nullopt, "bcdef\nT", false, false},
    {"FineSubito", "", std::nullopt, "", true, true},
    {"GiaFallito", "\n", std::nullopt, "\n", false, true, true},
};
INSTANTIATE_TEST_SUITE_P(Casi, AttendiInvio, ::testing::ValuesIn(casiInvio), nomeCaso);

// Every byte value, against the rule written out again: the six whitespace
// bytes are skipped before a word and end it, every other byte is part of it.
// The byte comes both before the word and in the part of an over-long word
// that is dropped, once and in a run of two kilobytes, which the readers skip
// a chunk at a time.
TEST(Spazi, SoloISeiByteDiSpazio) {
    const std::vector<int> spazi = {'\t', '\n', '\v', '\f', '\r', ' '};
    for (const std::size_t lunghezza : {std::size_t{1}, std::size_t{2048}}) {
        for (int b = 0; b < 256; ++b) {
            SCOPED_TRACE("byte " + std::to_string(b) + " times " + std::to_string(lunghezza));
            const bool spazio = std::find(spazi.begin(), spazi.end(), b) != spazi.end();
            const std::string corsa(lunghezza, static_cast<char>(b));
            IngressoDiProva prova(corsa + "abcde" + corsa + "z\n", 1 << 20);
            char campo[5];
            leggiParola(campo, 4);
            const std::string parola = spazio ? "abcd" : (corsa + "abc").substr(0, 4);
            EXPECT_EQ(visibile(std::string(campo, 5)), visibile(parola + '\0'));
            EXPECT_EQ(visibile(prova.resto()), visibile(spazio ? corsa + "z\n" : "\n"));
        }
    }
}

// A CR LF at every place in the last eighth of a full block: the mark that
// joins it is counted back when the rest is handed back, and nothing else
// changes.
TEST(BloccoPieno, CrLfInOgniPosto) {
    constexpr std::size_t blocco = std::size_t{1} << 16;
    for (std::size_t da = blocco - blocco / 8; da < blocco; ++da) {
        SCOPED_TRACE("CR LF after " + std::to_string(da) + " blanks");
        IngressoDiProva prova(std::string(da, ' ') + "\r\nab\r\ncd", 1 << 20);
        char campo[5];
        leggiParola(campo, 4);
        ASSERT_STREQ(campo, "ab");
        ASSERT_FALSE(prova.ingresso.finito());
        ASSERT_FALSE(prova.ingresso.fallito());
        prova.ingresso.restituisci();
        ASSERT_EQ(visibile(std::string(prova.memoria.daLeggere())), visibile("\r\ncd"));
    }
}

// A long word of zero bytes with a letter in it, ending at every place
// around the edges of the first two blocks, read whole and in pieces.
TEST(BloccoPieno, ParolaDiZeriInOgniPosto) {
    constexpr std::size_t blocco = std::size_t{1} << 16;
    for (const std::size_t pezzo : {std::size_t{1} << 20, std::size_t{40000}}) {
        for (std::size_t fine = blocco - 1100; fine < blocco + 1100; ++fine) {
            SCOPED_TRACE("word to " + std::to_string(fine) + ", bytes per read: " + std::to_string(pezzo));
            std::string testo = "ab" + std::string(fine - 2, '\0') + " d\n";
            testo[fine / 2] = 'c';
            IngressoDiProva prova(testo, pezzo);
            char campo[5];
            leggiParola(campo, 4);
            ASSERT_EQ(std::string(campo, 5), std::string("ab\0\0\0", 5));
            ASSERT_FALSE(prova.ingresso.finito());
            ASSERT_EQ(visibile(prova.resto()), visibile(" d\n"));
        }
    }
}

// Every edge case of Bordi.h through the dialogue's readers, in the
// dialogue's order, beside the plain model: after each read the field, both
// flags and the bytes taken; at the end the bytes handed back. Then the
// whole input taken a byte at a time, as the model sees it. Whole, so that
// the scans meet full chunks and full blocks, and in reads of 7 bytes, which
// end in a held-back CR.
class AiBordi : public ::testing::TestWithParam<Bordo> {};

TEST_P(AiBordi, ComeIlModello) {
    const std::string testo = GetParam().testo();
    for (const std::size_t pezzo : {std::size_t{1} << 20, std::size_t{7}}) {
        SCOPED_TRACE("bytes per read: " + std::to_string(pezzo));
        IngressoDiProva prova(testo, pezzo);
        Modello modello(testo);
        struct Lettura {
            unsigned lettore;  // as leggiComeIlModello numbers them
            std::size_t capacita;
        };
        const Lettura letture[] = {{0, 4}, {2, 0}, {1, 39}, {0, 23}, {2, 0}, {3, 0}};
        for (std::size_t i = 0; i < std::size(letture); ++i) {
            SCOPED_TRACE("read " + std::to_string(i + 1));
            char campo[40];
            std::fill(std::begin(campo), std::end(campo), '#');
            const Modello::Campo atteso =
                leggiComeIlModello(letture[i].lettore, campo, letture[i].capacita, modello);
            const std::string scritto = atteso.scritto ? atteso.testo + '\0' : "#";
            ASSERT_EQ(visibile(std::string(campo, scritto.size())), visibile(scritto));
            ASSERT_EQ(prova.ingresso.finito(), modello.finito());
            ASSERT_EQ(prova.ingresso.fallito(), modello.fallito());
            ASSERT_EQ(prova.ingresso.presi(), modello.presi());
        }
        prova.ingresso.restituisci();
        ASSERT_EQ(visibile(std::string(prova.memoria.daLeggere())), visibile(std::string(modello.resto())));
    }

    IngressoDiProva prova(testo, std::size_t{1} << 20);
    Modello modello(testo);
    std::string attesi;
    for (; modello.guarda() != Modello::fine; modello.prendi()) {
        attesi += static_cast<char>(modello.guarda());
    }
    ASSERT_EQ(visibile(prova.resto()), visibile(attesi));
}

INSTANTIATE_TEST_SUITE_P(Casi, AiBordi, ::testing::ValuesIn(casiAiBordi(true)),
                         [](const auto& info) { return info.param.nome; });

// After a failure every reader takes nothing, waits for nothing and flushes
// nothing, while the dialogue goes on calling them.
TEST(StatoDiErrore, ResistePerTuttiILettori) {
    IngressoDiProva prova(x(45) + "\nC12\nAlfa\n06\n\n", 1 << 20);
    char riga[40];
    char parola[5] = "----";
    leggiRiga(riga, 39);
    ASSERT_TRUE(prova.ingresso.fallito());
    const std::string scritto = prova.memoria.scritto;
    const int letture = prova.memoria.letture;

    scriviTesto("prompt: ");
    leggiParola(parola, 4);
    scartaRiga();
    leggiRiga(riga, 39);
    attendiInvio();

    EXPECT_STREQ(parola, "----");
    EXPECT_STREQ(riga, "");
    EXPECT_FALSE(prova.ingresso.finito());
    EXPECT_TRUE(prova.ingresso.fallito());
    EXPECT_EQ(prova.memoria.scritto, scritto);
    EXPECT_EQ(prova.memoria.letture, letture);
    EXPECT_EQ(prova.resto(), x(6) + "\nC12\nAlfa\n06\n\n");
}

// Once the console has said end of input it is not asked again: a terminal
// would otherwise wait for a second end of input.
TEST(FineDellIngresso, LaConsoleNonVieneRichiesta) {
    IngressoDiProva prova("ab\r", 1);
    char parola[5];
    leggiParola(parola, 4);
    scartaRiga();
    const int letture = prova.memoria.letture;
    EXPECT_EQ(prova.ingresso.guarda(), Ingresso::fine);
    EXPECT_EQ(prova.ingresso.guarda(), Ingresso::fine);
    EXPECT_EQ(prova.memoria.letture, letture);
    EXPECT_TRUE(prova.ingresso.finito());
}

// A text longer than the output buffer flushes it on the way, each time it is
// full, and loses no byte.
TEST(Uscita, TestoPiuLungoDelBuffer) {
    Memoria memoria("", {1});
    const std::string testo = parole(1300);
    memoria.scriviTesto(testo.c_str());
    // The 513th and the 1025th byte each found the 512-byte buffer full.
    EXPECT_EQ(memoria.scritto.size(), 1024U) << "flushed at other points than a full buffer";
    EXPECT_EQ(memoria.scritto, testo.substr(0, memoria.scritto.size()));
    memoria.svuota();
    EXPECT_EQ(memoria.scritto, testo);
}

}  // namespace

// Inputs that change the kind of byte exactly where the input's block scans
// cut it: at and around the edges of their 256-byte chunks and of the 64 KiB
// block. A chunk is counted from where a scan starts: the block's first byte
// for the blank skip and the CR search, the code's fifth byte for the skip of
// an over-long word's rest. Each input is a run of one kind of byte up to the
// edge, a run of another kind from it, then a customer; or a company name
// whose line ends at the edge, or, for the kinds that are no line end, goes
// on past it. The plain model says what each must give.
#pragma once

#include <string>
#include <vector>

// `n` bytes of `motivo` over and over, the last repetition cut short.
inline std::string ripeti(const std::string& motivo, std::size_t n) {
    std::string testo;
    while (testo.size() < n) {
        testo += motivo;
    }
    testo.resize(n);
    return testo;
}

// One input, kept as how to make it: every test program lists them all as
// it starts, and only the one that runs them needs their bytes.
struct Bordo {
    std::string nome;   // where the change falls, and between what
    std::string primo;  // the first run's byte or bytes, repeated up to the edge
    std::size_t bordo;
    std::string resto;  // from the edge on

    std::string testo() const { return ripeti(primo, bordo) + resto; }
};

// The tests' output names each case, so an input that goes wrong is one call.
inline void PrintTo(const Bordo& bordo, std::ostream* os) {  // NOLINT(readability-identifier-naming)
    *os << bordo.nome;
}

// `tutti`: every edge, and a second run of 1 or of 300 bytes (more than a
// chunk); otherwise the edges nearest a chunk's and a block's end, with a
// second run of 300, for runs that cost a process each.
inline std::vector<Bordo> casiAiBordi(bool tutti) {
    struct Tipo {
        const char* nome;
        std::string motivo;
    };
    // The first six are the kinds the scans tell apart: a tab goes as a
    // space, 0x80 as 0xff, a 0 byte as a letter.
    std::vector<Tipo> tipi = {{"spazi", " "}, {"righe", "\n"}, {"crlf", "\r\n"},
                              {"cr", "\r"},   {"x", "x"},      {"ff", "\xff"}};
    if (tutti) {
        tipi.insert(tipi.end(), {{"tab", "\t"}, {"80", "\x80"}, {"zeri", {'\0'}}});
    }
    constexpr std::size_t blocco = std::size_t{1} << 16;
    std::vector<std::size_t> bordi;
    for (const std::size_t da : {std::size_t{0}, std::size_t{4}}) {
        for (const std::size_t d : {0, 1, 2, 255, 256, 257, 511, 512, 513}) {
            if (tutti || d == 1 || (d >= 255 && d <= 257)) {
                bordi.push_back(da + d);
            }
        }
    }
    for (const std::size_t d : {blocco - 2, blocco - 1, blocco, blocco + 1, blocco + 2, 2 * blocco - 1}) {
        if (tutti || (d >= blocco - 1 && d <= blocco + 1)) {
            bordi.push_back(d);
        }
    }
    std::vector<std::size_t> secondi = {300};
    if (tutti) {
        secondi.push_back(1);
    }

    const std::string cliente = "\nAlfa\r\n06\n\nz";
    std::vector<Bordo> casi;
    for (const std::size_t bordo : bordi) {
        for (const Tipo& dopo : tipi) {
            for (const std::size_t n : secondi) {
                const std::string coda = ripeti(dopo.motivo, n) + cliente;
                const std::string dove = std::to_string(bordo) + "_" + dopo.nome + std::to_string(n);
                for (const Tipo& prima : tipi) {
                    if (&prima != &dopo) {
                        casi.push_back({"Al" + dove + "_dopo_" + prima.nome, prima.motivo, bordo, coda});
                    }
                }
                // A code, 80 blanks that the discard drops, and a name ending at the edge.
                if (bordo >= 86) {
                    casi.push_back(
                        {"NomeAl" + dove, " ", bordo - 86, "C1" + std::string(80, ' ') + "Alfa" + coda});
                }
            }
        }
    }
    return casi;
}

// The buffered console input: filling the block, joining CR LF, the scans
// that skip a run of blanks or of a word a block at a time, and handing
// back what was read ahead.
#include "Ingresso.h"

#include <cstring>

namespace {

// The block scans look at 256 bytes at a time with no way out inside a chunk:
// plain loops, so that their speed does not hang on the C library's string
// functions. GCC 12 at -O3 makes all five 16-byte vector code on amd64,
// arm64 and ppc64el; on i386, 32-bit ARM, MIPS, s390x and riscv64 one of
// them becomes 4- or 8-byte word code and the rest stay byte loops, still
// with no branch inside a chunk. They stop between chunks, and the bytes
// after go one at a time.
constexpr std::size_t pezzo = 256;

// Whether any byte of the chunk from p[0] meets `ferma` (a lambda, so that
// it is inlined into the chunk's loop).
template <typename Condizione>
bool pezzoCon(const char* p, Condizione ferma) {
    unsigned char fermati = 0;
    for (std::size_t j = 0; j < pezzo; ++j) {
        fermati |= static_cast<unsigned char>(ferma(static_cast<unsigned char>(p[j])));
    }
    return fermati != 0;
}

// How many bytes from p[0] on, within n, lie in whole chunks none of whose
// bytes meets `ferma`.
template <typename Condizione>
std::size_t pezziSenza(const char* p, std::size_t n, Condizione ferma) {
    std::size_t i = 0;
    while (n - i >= pezzo && !pezzoCon(p + i, ferma)) {
        i += pezzo;
    }
    return i;
}

constexpr auto cr = [](unsigned char b) { return b == '\r'; };
constexpr auto nonSpazio = [](unsigned char b) { return !spazio(b); };
constexpr auto unoSpazio = [](unsigned char b) { return spazio(b); };

// The same as pezziSenza(p, n, unoSpazio), for the rest of a long word, which
// is mostly bytes above the space: one comparison a byte tells a chunk of
// them, and only a chunk with a lower byte gets the full test, counted in
// `provati`, a chunk's bytes at a time.
std::size_t pezziDiParola(const char* p, std::size_t n, std::uint64_t& provati) {
    std::size_t i = 0;
    for (; n - i >= pezzo; i += pezzo) {
        unsigned char minimo = 0xff;
        for (std::size_t j = 0; j < pezzo; ++j) {
            const auto b = static_cast<unsigned char>(p[i + j]);
            minimo = b < minimo ? b : minimo;
        }
        if (minimo <= ' ') {
            provati += pezzo;
            if (pezzoCon(p + i, unoSpazio)) {
                break;
            }
        }
    }
    return i;
}
// The cheapest test of all, one XOR a byte: blank input is mostly spaces.
constexpr auto nonBlank = [](unsigned char b) { return b ^ ' '; };

}  // namespace

// Turns every CR LF in the block's first n bytes into LF, in place, and marks
// each such LF in crTolto_; returns the new length.
std::size_t Ingresso::unisciCrLf(std::size_t n) {
    // Nothing moves before the first CR. Chunks of spaces alone hold none, and
    // the blank skip need not look at them again.
    spaziIniziali_ = pezziSenza(blocco_, n, nonBlank);
    const std::size_t senzaCr = pezziSenza(blocco_ + spaziIniziali_, n - spaziIniziali_, cr);
    conta(spaziIniziali_ + senzaCr, n - spaziIniziali_ - senzaCr);
    char* letto = blocco_ + spaziIniziali_ + senzaCr;
    char* const fine = blocco_ + n;
    char* scritto = letto;
    for (; letto < fine; ++letto) {
        if (*letto == '\r' && letto + 1 < fine && letto[1] == '\n') {
            const auto i = static_cast<std::size_t>(scritto - blocco_);
            crTolto_[i / 8] |= static_cast<unsigned char>(1U << (i % 8));
            ciSonoCrTolti_ = true;
        } else {
            *scritto++ = *letto;
        }
    }
    return static_cast<std::size_t>(scritto - blocco_);
}

std::uint64_t Ingresso::nonPresi() const {
    std::uint64_t n = caricati_ - posizione_ + (crSospeso_ ? 1 : 0);
    for (std::size_t i = posizione_; ciSonoCrTolti_ && i < caricati_; ++i) {
        n += (crTolto_[i / 8] >> (i % 8)) & 1U;
    }
    return n;
}

void Ingresso::restituisci() {
    const std::uint64_t n = nonPresi();
    if (n > 0 && console_.restituisci(n)) {
        lasciaBlocco();
        crSospeso_ = false;
        sorgenteFinita_ = false;  // the bytes given back are there to read again
    }
}

void Ingresso::lasciaBlocco() {
    presiPrima_ += posizione_;
    posizione_ = 0;
    caricati_ = 0;
    spaziIniziali_ = 0;
    if (ciSonoCrTolti_) {
        std::memset(crTolto_, 0, sizeof crTolto_);
        ciSonoCrTolti_ = false;
    }
}

bool Ingresso::riempi() {
    lasciaBlocco();
    while (caricati_ == 0 && !sorgenteFinita_) {
        if (crSospeso_) {
            blocco_[caricati_++] = '\r';
            crSospeso_ = false;
        }
        const std::size_t letti = console_.leggi(blocco_ + caricati_, dimensione - caricati_);
        if (letti == 0) {
            sorgenteFinita_ = true;  // a held CR is delivered as it is
            break;
        }
        caricati_ = unisciCrLf(caricati_ + letti);
        if (blocco_[caricati_ - 1] == '\r') {
            crSospeso_ = true;
            --caricati_;
        }
    }
    return caricati_ > 0;
}

void Ingresso::prendiSpazi() {
    while (guarda() != fine) {
        if (posizione_ < spaziIniziali_) {
            posizione_ = spaziIniziali_;
        }
        const std::size_t salto = pezziSenza(blocco_ + posizione_, caricati_ - posizione_, nonSpazio);
        posizione_ += salto;
        const std::size_t dopoIPezzi = posizione_;
        while (posizione_ < caricati_ && spazio(static_cast<unsigned char>(blocco_[posizione_]))) {
            ++posizione_;
        }
        conta(salto, posizione_ - dopoIPezzi);
        if (posizione_ < caricati_) {
            return;
        }
    }
}

void Ingresso::prendiParola() {
    while (guarda() != fine) {
        const std::size_t salto =
            pezziDiParola(blocco_ + posizione_, caricati_ - posizione_, lavoro_.provati);
        posizione_ += salto;
        const std::size_t dopoIPezzi = posizione_;
        while (posizione_ < caricati_ && !spazio(static_cast<unsigned char>(blocco_[posizione_]))) {
            ++posizione_;
        }
        conta(salto, posizione_ - dopoIPezzi);
        if (posizione_ < caricati_) {
            return;
        }
    }
}

// The buffered console input: filling the block, joining CR LF, the scans
// that skip a run of blanks or of a word a block at a time, and handing
// back what was read ahead.
#include "Ingresso.h"

#include <cstring>

namespace {

// A kilobyte of one byte. Long runs of spaces (blank input) and of zeros
// (within a word) are skipped by comparing them with one of these: the
// fastest scan the C library has, several times strspn's.
struct Ripetuto {
    char byte[1024];
};
constexpr Ripetuto ripetuto(char c) {
    Ripetuto r{};
    for (char& b : r.byte) {
        b = c;
    }
    return r;
}
constexpr Ripetuto soloSpazi = ripetuto(' ');
constexpr Ripetuto soloZeri = ripetuto('\0');

// How far the run of `r`'s byte that starts at p[0] goes in whole kilobytes, within n bytes.
std::size_t kilobyteUguali(const char* p, std::size_t n, const Ripetuto& r) {
    std::size_t saltati = 0;
    while (n - saltati >= sizeof r.byte && std::memcmp(p + saltati, r.byte, sizeof r.byte) == 0) {
        saltati += sizeof r.byte;
    }
    return saltati;
}

}  // namespace

// Turns every CR LF in the block's first n bytes into LF, in place, and marks
// each such LF in crTolto_; returns the new length.
std::size_t Ingresso::unisciCrLf(std::size_t n) {
    char* letto = static_cast<char*>(std::memchr(blocco_, '\r', n));
    if (letto == nullptr) {
        return n;
    }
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
    blocco_[caricati_] = '\0';
    return caricati_ > 0;
}

int Ingresso::prendiSpazi() {
    while (guarda() != fine) {
        posizione_ += kilobyteUguali(blocco_ + posizione_, caricati_ - posizione_, soloSpazi);
        posizione_ += std::strspn(blocco_ + posizione_, spazi);
        if (posizione_ < caricati_) {
            return static_cast<unsigned char>(blocco_[posizione_]);
        }
    }
    return fine;
}

int Ingresso::prendiParola() {
    while (guarda() != fine) {
        posizione_ += std::strcspn(blocco_ + posizione_, spazi);
        if (posizione_ < caricati_ && blocco_[posizione_] != '\0') {
            return static_cast<unsigned char>(blocco_[posizione_]);
        }
        // 0 bytes that came with the input, not the one that ends the block
        posizione_ += kilobyteUguali(blocco_ + posizione_, caricati_ - posizione_, soloZeri);
        while (posizione_ < caricati_ && blocco_[posizione_] == '\0') {
            ++posizione_;
        }
    }
    return fine;
}

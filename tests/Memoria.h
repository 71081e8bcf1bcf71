// A console held in memory, for the tests and the benchmarks.
#pragma once

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Campi.h"
#include "Ingresso.h"

// Hands out `dati` at most `pezzi[0]` bytes in the first read, `pezzi[1]` in
// the second and so on, starting again after the last; takes back what it is
// given back, as a file does; keeps what is written to it.
class Memoria final : public Console {
public:
    Memoria(std::string_view dati, std::vector<std::size_t> pezzi) : dati_(dati), pezzi_(std::move(pezzi)) {}

    std::size_t leggi(char* dest, std::size_t n) override {
        if (letture == 0) {
            scrittoAllaPrimaLettura = scritto;
        }
        ++letture;
        n = std::min(
            {n, pezzi_[static_cast<std::size_t>(letture - 1) % pezzi_.size()], dati_.size() - letti_});
        std::memcpy(dest, dati_.data() + letti_, n);
        letti_ += n;
        return n;
    }

    bool restituisci(std::uint64_t n) override {
        if (n > letti_) {
            return false;
        }
        letti_ -= n;
        return true;
    }

    // What the next read would start with, to the end of the data.
    std::string_view daLeggere() const { return dati_.substr(letti_); }

    std::string scritto;                                 // every byte written, in order
    std::optional<std::string> scrittoAllaPrimaLettura;  // what had been written when the first read came
    int letture = 0;

protected:
    void scrivi(const char* p, std::size_t n) override { scritto.append(p, n); }

private:
    std::string_view dati_;
    std::vector<std::size_t> pezzi_;
    std::size_t letti_ = 0;
};

// A fresh console input over `dati`, used by the readers for as long as it
// lives; then the system's again. One at a time: they do not nest.
struct IngressoDiProva {
    IngressoDiProva(std::string testo, std::vector<std::size_t> pezzi)
        : dati(std::move(testo)), memoria(this->dati, std::move(pezzi)) {
        usaIngresso(&ingresso);
    }
    IngressoDiProva(std::string testo, std::size_t pezzo)
        : IngressoDiProva(std::move(testo), std::vector<std::size_t>{pezzo}) {}
    ~IngressoDiProva() { usaIngresso(nullptr); }
    IngressoDiProva(const IngressoDiProva&) = delete;
    IngressoDiProva& operator=(const IngressoDiProva&) = delete;

    // Takes and returns everything the input still holds.
    std::string resto() {
        std::string r;
        for (int c = ingresso.guarda(); c != Ingresso::fine; c = ingresso.guarda()) {
            r += static_cast<char>(c);
            ingresso.prendi();
        }
        return r;
    }

    const std::string dati;  // first: the console reads from it
    Memoria memoria;
    Ingresso ingresso{memoria};
};

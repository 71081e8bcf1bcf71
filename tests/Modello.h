// The four readers and the dialogue written the plain way, one byte at a time
// straight from the contract in Campi.h, over the raw bytes of the input: no
// blocks, no scans, nothing handed back. The fuzz target holds the real
// readers to what this gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Modello {
public:
    static constexpr int fine = -1;

    explicit Modello(std::string_view byte) : byte_(byte) { vedi(); }

    // The next byte as the readers see it: a CR directly followed by LF is one LF.
    int guarda() const { return visto_; }
    void prendi() {
        p_ += passo_;
        ++presi_;
        vedi();
    }

    // A field: the text stored, or "no text" when the reader did not write it.
    struct Campo {
        bool scritto = false;
        std::string testo;
    };

    Campo leggiParola(std::size_t capacita) {
        if (!apri()) {
            return {};
        }
        while (spazio(guarda())) {
            prendi();
        }
        if (guarda() == fine) {
            finito_ = fallito_ = true;
            return {};
        }
        Campo campo{true, {}};
        for (; guarda() != fine && !spazio(guarda()); prendi()) {
            if (campo.testo.size() < capacita) {
                campo.testo += static_cast<char>(guarda());
            }
        }
        finito_ = finito_ || guarda() == fine;
        return campo;
    }

    Campo leggiRiga(std::size_t capacita) {
        Campo campo{true, {}};
        if (!apri()) {
            return campo;
        }
        for (;;) {
            const int c = guarda();
            if (c == '\n') {
                prendi();
                return campo;
            }
            if (c == fine) {
                finito_ = true;
                fallito_ = fallito_ || campo.testo.empty();
                return campo;
            }
            if (campo.testo.size() == capacita) {
                fallito_ = true;
                return campo;
            }
            campo.testo += static_cast<char>(c);
            prendi();
        }
    }

    void scartaRiga() {
        if (!apri()) {
            return;
        }
        for (int scartati = 0; scartati <= 80; ++scartati) {
            const int c = guarda();
            if (c == fine) {
                finito_ = true;
                return;
            }
            if (scartati == 80 && c != '\n') {
                return;  // after 80 bytes only a line end is still taken
            }
            prendi();
            if (c == '\n') {
                return;
            }
        }
    }

    void attendiInvio() {
        if (!apri()) {
            return;
        }
        if (guarda() == fine) {
            finito_ = fallito_ = true;
            return;
        }
        prendi();
    }

    bool finito() const { return finito_; }
    bool fallito() const { return fallito_; }
    std::uint64_t presi() const { return presi_; }
    // The raw bytes not taken: what a shared file holds for the next reader.
    std::string_view resto() const { return byte_.substr(p_); }

private:
    static bool spazio(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    // Looks at the byte at p_: what guarda() returns, and how many raw bytes
    // prendi() takes for it.
    void vedi() {
        if (p_ == byte_.size()) {
            visto_ = fine;
            passo_ = 0;
            return;
        }
        const bool crLf = byte_[p_] == '\r' && p_ + 1 < byte_.size() && byte_[p_ + 1] == '\n';
        visto_ = crLf ? '\n' : static_cast<unsigned char>(byte_[p_]);
        passo_ = crLf ? 2 : 1;
    }
    bool apri() {
        if (finito_ || fallito_) {
            fallito_ = true;
            return false;
        }
        return true;
    }

    std::string_view byte_;
    std::size_t p_ = 0;
    int visto_ = fine;
    std::size_t passo_ = 0;
    std::uint64_t presi_ = 0;
    bool finito_ = false;
    bool fallito_ = false;
};

// What the program writes, line ends as LF, when its input is the model's.
inline std::string dialogoModello(Modello& m) {
    std::string uscita = "Inserimento nuovo cliente \n------------------------- \nCodice cliente: ";
    const Modello::Campo codice = m.leggiParola(4);
    m.scartaRiga();
    uscita += "Nome Societa': ";
    const Modello::Campo nome = m.leggiRiga(39);
    uscita += "Telefono: ";
    const Modello::Campo telefono = m.leggiParola(23);
    m.scartaRiga();
    for (const Modello::Campo* campo : {&codice, &nome, &telefono}) {
        uscita += campo->testo.c_str();  // a field is a zero-terminated text: a 0 byte ends it
        uscita += "\n";
    }
    m.attendiInvio();
    return uscita + "\npremi Invio per continuare\n";
}

// The buffered console input the readers take bytes from: a Console read a
// 64 KiB block at a time into one fixed buffer, handed out a byte at a time
// or a run at a time, with the readers' failure flags kept beside it.
//
// A carriage return directly followed by a newline is handed out as one
// newline, a lone carriage return as itself. At the end, what was read ahead
// and not taken goes back to the console where it can (a shared file).
//
// Whatever the input's length, an Ingresso holds 72 KiB and a few bytes:
// the block and a bit for each of its bytes. The program's one is static;
// one made on a stack takes as much of it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Console.h"

// Whitespace is exactly six bytes, tested as bytes, whatever the locale: tab,
// newline, vertical tab, form feed, carriage return (9 to 13) and space.
// `fine` is none of them. Byte arithmetic with no branch, so that the block
// scans that ask it of every byte can be vector code.
constexpr bool spazio(int c) {
    const auto b = static_cast<unsigned char>(c);
    return b == ' ' || static_cast<unsigned char>(b - '\t') < 5;
}

class Ingresso {
public:
    static constexpr int fine = -1;

    explicit Ingresso(Console& console) : console_(console) {}
    // Gives back what was read ahead (see restituisci).
    ~Ingresso() { restituisci(); }
    Ingresso(const Ingresso&) = delete;
    Ingresso& operator=(const Ingresso&) = delete;

    // The next byte (0 to 255) without taking it, waiting for input as needed;
    // `fine` at the end of input. It sets no flag: the readers do that.
    int guarda() {
        if (posizione_ == caricati_ && !riempi()) {
            return fine;
        }
        return static_cast<unsigned char>(blocco_[posizione_]);
    }
    // Takes the byte that guarda() has just returned; never call it after `fine`.
    void prendi() { ++posizione_; }
    // Take bytes as long as they are whitespace (prendiSpazi) or are not
    // (prendiParola, 0 bytes included), a block at a time; guarda() then
    // tells what stopped them.
    void prendiSpazi();
    void prendiParola();

    // How many bytes have been taken so far, each CR LF counted as one.
    std::uint64_t presi() const { return presiPrima_ + posizione_; }

    // The block scans' work so far, in bytes: passed over a whole chunk at a
    // time, looked at one at a time, and, of a word's rest, given the full
    // whitespace test a chunk at a time because the chunk's lowest byte did
    // not rule it out. Counted rather than timed, so that the tests hold the
    // scans to their shape whatever else the machine does.
    struct Lavoro {
        std::uint64_t aPezzi = 0;
        std::uint64_t unoAUno = 0;
        std::uint64_t provati = 0;
    };
    const Lavoro& lavoro() const { return lavoro_; }

    // Hands the bytes read and not taken back to the console, counted as they
    // came (a CR LF is two), when it can take them: a shared file is then
    // left just past the last byte taken, for whoever reads it next. Where it
    // cannot (a pipe, a terminal) nothing changes.
    void restituisci();

    Console& console() { return console_; }

    // The failure state: ended (the end of input was met) and failed (a read
    // failed), set by the readers and never cleared.
    bool finito() const { return finito_; }
    bool fallito() const { return fallito_; }
    bool buono() const { return !finito_ && !fallito_; }
    void segnaFinito() { finito_ = true; }
    void segnaFallito() { fallito_ = true; }

private:
    bool riempi();
    // Empties the block; what was taken from it counts in presi().
    void lasciaBlocco();
    std::size_t unisciCrLf(std::size_t n);
    std::uint64_t nonPresi() const;
    void conta(std::size_t aPezzi, std::size_t unoAUno) {
        lavoro_.aPezzi += aPezzi;
        lavoro_.unoAUno += unoAUno;
    }

    static constexpr std::size_t dimensione = 1 << 16;

    Console& console_;
    // The bytes read, on a cache line: the system copies into it faster.
    alignas(64) char blocco_[dimensione];
    std::size_t posizione_ = 0;                   // the next byte to hand out
    std::size_t caricati_ = 0;                    // bytes in the block
    std::size_t spaziIniziali_ = 0;               // how far the block starts with spaces alone
    std::uint64_t presiPrima_ = 0;                // taken from the blocks before this one
    unsigned char crTolto_[dimensione / 8] = {};  // a bit per LF in the block whose CR was joined to it
    bool ciSonoCrTolti_ = false;
    bool crSospeso_ = false;       // a block ended in CR: the next byte decides what it is
    bool sorgenteFinita_ = false;  // the console said end of input: asked again only after a hand-back
    bool finito_ = false;
    bool fallito_ = false;
    Lavoro lavoro_;
};

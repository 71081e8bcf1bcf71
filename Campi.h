// Console field input: the readers that take text from the keyboard into
// fixed-size text fields, and the console input they share.
//
// The console input hands out single bytes in order through a fixed buffer.
// It keeps two sticky flags: ended (a reader met the end of input) and failed
// (a read failed). Nothing ever clears them. The input is good while neither
// is set.
//
// Every reader opens the same way. If the input is not good it sets failed and
// returns at once: it takes nothing, waits for nothing and flushes nothing.
// Otherwise it flushes the console output first, so that a prompt written
// without a line end is on the screen while the user types.
//
// Whitespace is exactly tab, newline, vertical tab, form feed, carriage return
// and space (bytes 9 to 13 and 32), whatever the locale. Every other byte,
// 0 and 128 to 255 included, is a word character. A line end is a newline; the
// console input delivers a carriage return directly followed by a newline as
// one line end, and a lone carriage return as itself.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Console.h"

// Console output, on the console the readers use (standard output for the
// program): text waits until the next flush, a reader's or a line end's.
void scriviTesto(const char* testo);
// The platform's line end (CR LF on Windows, LF elsewhere), then a flush.
void scriviFineRiga();

// The console input: bytes of a Console taken in order, and the failure state.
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
    // (prendiParola, 0 bytes included), a block at a time. Both return what
    // guarda() would return next.
    int prendiSpazi();
    int prendiParola();

    // How many bytes have been taken so far, each CR LF counted as one.
    std::uint64_t presi() const { return presiPrima_ + posizione_; }

    // Hands the bytes read and not taken back to the console, counted as they
    // came (a CR LF is two), when it can take them: a shared file is then
    // left just past the last byte taken, for whoever reads it next. Where it
    // cannot (a pipe, a terminal) nothing changes.
    void restituisci();

    Console& console() { return console_; }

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

    static constexpr std::size_t dimensione = 1 << 16;

    Console& console_;
    char blocco_[dimensione + 1];                 // the bytes read, then a 0 that ends every scan
    std::size_t posizione_ = 0;                   // the next byte to hand out
    std::size_t caricati_ = 0;                    // bytes in the block
    std::uint64_t presiPrima_ = 0;                // taken from the blocks before this one
    unsigned char crTolto_[dimensione / 8] = {};  // a bit per LF in the block whose CR was joined to it
    bool ciSonoCrTolti_ = false;
    bool crSospeso_ = false;       // a block ended in CR: the next byte decides what it is
    bool sorgenteFinita_ = false;  // once the console said end of input, it is never asked again
    bool finito_ = false;
    bool fallito_ = false;
};

// The console input the readers share: unless usaIngresso() said otherwise,
// one over consoleDiSistema(), made at its first use.
Ingresso& ingresso();
// Makes `nuovo` the input of every later read (nullptr: the system's) and
// returns the one it replaces.
Ingresso* usaIngresso(Ingresso* nuovo);

// Skips whitespace, across any number of lines, then takes one word into
// `campo`: its first `capacita` characters are stored and terminated, the rest
// of the word is taken and dropped. The whitespace that ends the word stays in
// the input. End of input before a word: ended and failed are set and `campo`
// is not written. End of input right after the word: ended only.
void leggiParola(char* campo, std::size_t capacita);

// Takes one line into `campo`, leading and trailing blanks included, and always
// leaves a terminated text there (empty when the input was already not good).
// The line end is taken, not stored; an empty line gives an empty text and is
// no failure. A line longer than `capacita` keeps its first `capacita`
// characters and sets failed; the rest of it stays in the input. End of input
// sets ended, and failed too when this read took no character.
void leggiRiga(char* campo, std::size_t capacita);

// How much of a line scartaRiga() drops at most, line end not counted.
constexpr std::size_t massimoDaScartare = 80;

// Drops the rest of the current line: at most massimoDaScartare characters,
// and a line end right after them. Taking nothing is no failure; end of input
// sets ended.
void scartaRiga();

// Waits for one character and drops it; on a terminal that is the first of
// the next line, whose rest stays unread. End of input sets ended and failed.
void attendiInvio();

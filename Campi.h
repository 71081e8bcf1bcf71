// Console field input: the readers that take text from the keyboard into
// fixed-size text fields, from the console input they share.
//
// The console input hands out single bytes in order through a fixed buffer
// (Ingresso.h). It keeps two sticky flags: ended (a reader met the end of input) and failed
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

// Console output, on the console the readers use (standard output for the
// program): text waits until the next flush, a reader's, a line end's or
// that of a full 512-byte buffer.
void scriviTesto(const char* testo);
// The platform's line end (CR LF on Windows, LF elsewhere), then a flush.
void scriviFineRiga();

// The input the readers share is an Ingresso (Ingresso.h): unless this said
// otherwise, one over the system's console, made at its first use. Makes
// `nuovo` the input of every later read; nullptr makes it the system's again.
class Ingresso;
void usaIngresso(Ingresso* nuovo);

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

// Waits for one character and drops it. On a terminal that is the first of
// the line typed up to Enter: the terminal hands the whole line over at once,
// and no reader takes the rest of it. End of input sets ended and failed.
void attendiInvio();

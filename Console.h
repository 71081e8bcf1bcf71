// The console: where the program's bytes come from and where they go. Every
// byte in or out passes through one Console, so a console held in memory can
// stand in for the system's: it serves what is read and captures what is
// written.
#pragma once

#include <cstddef>
#include <cstdint>

class Console {
public:
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Reads up to `n` bytes into `dest`, waiting for at least one; returns
    // how many were read, 0 only at the end of input.
    virtual std::size_t leggi(char* dest, std::size_t n) = 0;
    // Gives back the last `n` bytes read, so that the next read of the same
    // input, this program's or another's, starts with them. False, with
    // nothing changed, where the input cannot go back (a pipe, a terminal).
    virtual bool restituisci(std::uint64_t n) = 0;

    // Output: text waits in a fixed buffer until the next flush; a full buffer
    // is flushed before the next byte goes in. A write that fails is dropped
    // and the program goes on.
    void scriviTesto(const char* testo);
    // The platform's line end (CR LF on Windows, LF elsewhere), then a flush.
    void scriviFineRiga();
    // Shows everything written and not yet shown.
    void svuota();

protected:
    Console() = default;
    // Never deleted through this class: a console lives as long as the program
    // or the test that made it, so the program needs no operator delete.
    ~Console() = default;

    // Writes p[0..n) once, in order, or drops the rest at the first real failure.
    virtual void scrivi(const char* p, std::size_t n) = 0;

private:
    char uscita_[512];
    std::size_t inUscita_ = 0;
};

// Standard input and output, through the system's own calls: bytes go in and
// out unchanged on every platform. Its first use makes a write to a closed
// pipe fail instead of ending the program and, where Recinto.h sets
// TASTIERA_RECINTO, shuts the program in to the calls Recinto.h lists: any
// other system call fails from then on. A read error other than an
// interruption is the end of input; a seekable input (a file) can go back.
// On POSIX systems a terminal or pipe left non-blocking is waited on, in both
// directions.
Console& consoleDiSistema();

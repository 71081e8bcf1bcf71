// One of the four readers, chosen by number, run on the readers' input and
// on the plain model alike, for the tests that hold the one to the other.
#pragma once

#include <cstddef>

#include "Campi.h"
#include "Modello.h"

// Reader `lettore` (0 word, 1 line, 2 discard, 3 wait) with `capacita` into
// `campo`, then the same on `modello`: returns what the model's reader left
// in its field (nothing written, for the last two).
inline Modello::Campo leggiComeIlModello(unsigned lettore, char* campo, std::size_t capacita,
                                         Modello& modello) {
    switch (lettore) {
        case 0: leggiParola(campo, capacita); return modello.leggiParola(capacita);
        case 1: leggiRiga(campo, capacita); return modello.leggiRiga(capacita);
        case 2:
            scartaRiga();
            modello.scartaRiga();
            return {};
        default:
            attendiInvio();
            modello.attendiInvio();
            return {};
    }
}

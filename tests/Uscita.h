// The shape of every run's output, whatever its input: the title, the
// underline and the three prompts first; the closing line last; between them
// exactly three echoed values, each within its field's capacity, a code and a
// telephone number holding no whitespace, none of them a line end or a 0.
#pragma once

#include <string>

// What is wrong with `uscita`, or "" when it has that shape.
inline std::string erroreDiForma(const std::string& uscita) {
    const std::string testa =
        "Inserimento nuovo cliente \n------------------------- \n"
        "Codice cliente: Nome Societa': Telefono: ";
    const std::string coda = "\n\npremi Invio per continuare\n";
    if (uscita.compare(0, testa.size(), testa) != 0) {
        return "the title, the underline and the prompts do not come first";
    }
    if (uscita.size() < testa.size() + coda.size() ||
        uscita.compare(uscita.size() - coda.size(), coda.size(), coda) != 0) {
        return "the empty line and the closing line do not come last";
    }
    std::string eco = uscita.substr(testa.size(), uscita.size() - testa.size() - coda.size());
    const char* const nomi[] = {"codice", "nomeSocieta", "telefono"};
    const std::size_t capacita[] = {4, 39, 23};
    for (int i = 0; i < 3; ++i) {
        const std::size_t a = i < 2 ? eco.find('\n') : eco.size();
        if (a == std::string::npos) {
            return "fewer than three echo lines";
        }
        const std::string valore = eco.substr(0, a);
        eco.erase(0, a + 1);
        const bool parola = i != 1;
        if (valore.size() > capacita[i] || valore.find('\0') != std::string::npos ||
            (parola && valore.find_first_of(std::string("\t\n\v\f\r ")) != std::string::npos)) {
            return std::string("echo of ") + nomi[i] + " out of place: " + valore;
        }
    }
    return "";
}

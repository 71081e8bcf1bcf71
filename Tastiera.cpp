// Entry of one new customer: asks for the code, the company name and the
// telephone number, shows them back and waits for Enter.
#include <cstddef>

#include "Campi.h"

namespace {

constexpr std::size_t capacitaCodice = 4;
constexpr std::size_t capacitaNomeSocieta = 39;
constexpr std::size_t capacitaTelefono = 23;

// The customer being entered: each field a zero-terminated text.
struct Cliente {
    char codice[capacitaCodice + 1];
    char nomeSocieta[capacitaNomeSocieta + 1];
    char telefono[capacitaTelefono + 1];
};

// A failed write changes nothing here: the dialogue goes on regardless.
void scriviRiga(const char* testo) {
    scriviTesto(testo);
    scriviFineRiga();
}

// No line end and no flush: the next reader shows it before it waits.
void scriviPrompt(const char* testo) { scriviTesto(testo); }

}  // namespace

int main() {
    Cliente cliente{};  // a field that no reader fills is echoed as an empty line

    scriviRiga("Inserimento nuovo cliente ");
    scriviRiga("------------------------- ");
    scriviPrompt("Codice cliente: ");
    leggiParola(cliente.codice, capacitaCodice);
    scartaRiga();
    scriviPrompt("Nome Societa': ");
    leggiRiga(cliente.nomeSocieta, capacitaNomeSocieta);
    scriviPrompt("Telefono: ");
    leggiParola(cliente.telefono, capacitaTelefono);
    scartaRiga();
    scriviRiga(cliente.codice);
    scriviRiga(cliente.nomeSocieta);
    scriviRiga(cliente.telefono);
    scriviRiga("");
    scriviRiga("premi Invio per continuare");
    attendiInvio();
    return 0;
}

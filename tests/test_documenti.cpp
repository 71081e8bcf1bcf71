// The examples of the README (English and Italian), of the developers'
// guide and of the manual page (English and Italian), run: each one is a
// command and the exact output that the document says it prints, or a run
// at the console, and a test fails when the program prints anything else, so
// a document cannot drift from the program.
//
// What counts as an example:
// - README.md, LEGGIMI.md and HACKING.md: every fenced block marked `console`;
// - tastiera.1.in and the Italian page made from it: every .EX/.EE block. It must read the same when groff
//   renders it for an ASCII terminal, as man does in an ASCII locale, so
//   that what a reader copies from the page is what was run: an example
//   holds no letter outside ASCII (it writes such bytes the shell's way).
// A block that starts with the program's title is a run at the console: it
// runs on a pseudo-terminal and its text is the transcript, what the program
// wrote and what the terminal echoed. A line of it that starts with a prompt
// holds, after the prompt, what the user typed there and ended with Enter;
// after the closing line the user presses Enter once more, and that Enter's
// echo, the end of the transcript, is not part of the example.
//
// In any other block, a line that starts with "$ " (a shell) or "C:\>" (cmd,
// the Windows console) is a command; the lines after it, up to the next
// command, are its output. The commands of a block run in order in one new
// empty folder, with `tastiera` there as a command, standard input closed and
// standard error joined to the output. A block with no command is text.
//
// The shell examples and the runs at the console use TASTIERA_COMANDO as the
// end-to-end table does. The cmd examples are the ones that run when
// TASTIERA_WINDOWS=1 and TASTIERA_COMANDO is `wine PROGRAM.exe` (ctest's
// documenti_windows, where Wine and MinGW-w64 are), and the only ones then.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Comando.h"
#include "Dialoghi.h"
#include "Processo.h"
#include "Visibile.h"

namespace {

namespace fs = std::filesystem;

struct Passo {
    std::string comando;
    std::string uscita;
};

struct Esempio {
    std::string dove;  // file:line, and the test's name
    bool windows;
    bool sessione;  // a run at the console: one step, its transcript
    std::vector<Passo> passi;
};
// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for
void PrintTo(const Esempio& esempio, std::ostream* os) { *os << esempio.dove; }

const std::string promptWindows = "C:\\>";
const std::string titolo = "Inserimento nuovo cliente ";

// Adds the lines of one block to `esempi` when it is an example.
void aggiungi(std::vector<Esempio>& esempi, const std::string& dove, const std::vector<std::string>& righe) {
    Esempio esempio{dove, false, false, {}};
    if (!righe.empty() && righe.front() == titolo) {
        esempio.sessione = true;
        esempio.passi.push_back({"tastiera", ""});
    }
    for (const std::string& riga : righe) {
        const bool shell = !esempio.sessione && riga.rfind("$ ", 0) == 0;
        const bool cmd = !esempio.sessione && riga.rfind(promptWindows, 0) == 0;
        if (shell || cmd) {
            esempio.windows = cmd;
            esempio.passi.push_back({riga.substr(shell ? 2 : promptWindows.size()), ""});
        } else if (!esempio.passi.empty()) {
            esempio.passi.back().uscita += riga + "\n";
        } else {
            return;  // text, not an example
        }
    }
    if (!esempio.passi.empty()) {
        esempi.push_back(esempio);
    }
}

std::vector<std::string> righeDi(const std::string& testo) {
    std::vector<std::string> righe;
    std::istringstream in(testo);
    for (std::string riga; std::getline(in, riga);) {
        righe.push_back(riga);
    }
    return righe;
}

// The `console` blocks of a Markdown document, `nome` naming it.
std::vector<Esempio> esempiDiMarkdown(const char* percorso, const std::string& nome) {
    std::vector<Esempio> esempi;
    const std::vector<std::string> righe = righeDi(leggiFile(percorso));
    for (std::size_t i = 0; i < righe.size(); ++i) {
        if (righe[i] == "```console") {
            const std::size_t inizio = i + 1;
            std::vector<std::string> blocco;
            while (++i < righe.size() && righe[i] != "```") {
                blocco.push_back(righe[i]);
            }
            aggiungi(esempi, nome + ":" + std::to_string(inizio), blocco);
        }
    }
    return esempi;
}

// The text that a line of the page's source shows: the escapes the page uses
// in its examples, and an error for any other, so that none is compared as
// it is written.
std::string testoRoff(const std::string& riga, std::string& errore) {
    static const std::pair<const char*, const char*> sostituzioni[] = {
        {"\\-", "-"},
        {"\\e", "\\"},
        {"\\(aq", "'"},
        {"\\&", ""},
    };
    std::string testo;
    for (std::size_t i = 0; i < riga.size();) {
        if (riga[i] != '\\') {
            testo += riga[i++];
            continue;
        }
        bool trovata = false;
        for (const auto& [da, a] : sostituzioni) {
            if (riga.compare(i, std::strlen(da), da) == 0) {
                testo += a;
                i += std::strlen(da);
                trovata = true;
                break;
            }
        }
        if (!trovata) {
            errore = "an escape the examples do not know: " + riga.substr(i, 4);
            return testo;
        }
    }
    return testo;
}

// The lines of an example block as groff renders them for an ASCII terminal
// in the C locale, as man shows the page where the locale is not UTF-8; the
// terminal's rendering drops the blanks at the end of a line. `preambolo` is
// the page's own start, up to its first section, whose settings (the
// Italian page's sentence space) apply to its examples too.
std::vector<std::string> comeInAscii(const std::string& preambolo, const std::vector<std::string>& sorgente) {
    const std::string inizio = "tastiera-inizio-esempio";
    const std::string fine = "tastiera-fine-esempio";
    std::string pagina = preambolo + ".EX\n" + inizio + "\n";
    for (const std::string& riga : sorgente) {
        pagina += riga + "\n";
    }
    pagina += fine + "\n.EE\n";
    FileTemporaneo in(pagina);
    FileTemporaneo out;
    FileTemporaneo err;
    lancia("LC_ALL=C exec '" GROFF "' -man -T ascii -P -cbou", in.fd(), out.fd(), err.fd());
    std::vector<std::string> righe;
    bool dentro = false;
    for (const std::string& riga : righeDi(out.contenuto())) {
        if (riga == fine) {
            break;
        }
        if (dentro) {
            righe.push_back(riga);
        }
        dentro = dentro || riga == inizio;
    }
    return righe;
}

std::string senzaBlankFinali(std::string riga) {
    riga.erase(riga.find_last_not_of(' ') + 1);
    return riga;
}

// The examples of the manual page at `percorso`, `nome` naming it.
std::vector<Esempio> esempiDelManuale(const char* percorso, const std::string& nome) {
    std::vector<Esempio> esempi;
    const std::vector<std::string> righe = righeDi(leggiFile(percorso));
    std::string preambolo;
    for (std::size_t i = 0; i < righe.size() && righe[i].rfind(".SH", 0) != 0; ++i) {
        preambolo += righe[i] + "\n";
    }
    for (std::size_t i = 0; i < righe.size(); ++i) {
        if (righe[i] == ".EX") {
            const std::size_t inizio = i + 1;
            std::vector<std::string> sorgente;
            std::vector<std::string> blocco;
            std::string errore;
            while (++i < righe.size() && righe[i] != ".EE") {
                sorgente.push_back(righe[i]);
                blocco.push_back(testoRoff(righe[i], errore));
            }
            const std::vector<std::string> ascii = comeInAscii(preambolo, sorgente);
            for (std::size_t r = 0; errore.empty() && r < blocco.size(); ++r) {
                if (r >= ascii.size() || ascii[r] != senzaBlankFinali(blocco[r])) {
                    errore = "line " + std::to_string(r + 1) + " reads otherwise in an ASCII rendering: " +
                             (r < ascii.size() ? ascii[r] : "(missing)");
                }
            }
            const std::string dove = nome + ":" + std::to_string(inizio);
            if (!errore.empty()) {
                esempi.push_back({dove, false, false, {{"false", dove + ": " + errore}}});
            } else {
                aggiungi(esempi, dove, blocco);
            }
        }
    }
    return esempi;
}

// The examples this run plays: the cmd ones under Wine, the others otherwise.
std::vector<Esempio> tuttiGliEsempi() {
    std::vector<Esempio> esempi;
    for (auto gruppo : {esempiDiMarkdown(README, "README.md"), esempiDiMarkdown(LEGGIMI, "LEGGIMI.md"),
                        esempiDiMarkdown(HACKING, "HACKING.md"), esempiDelManuale(MANUALE, "tastiera.1.in"),
                        esempiDelManuale(MANUALE_ITALIANO, "tastiera.it.1")}) {
        for (Esempio& e : gruppo) {
            if (e.windows == windows()) {
                esempi.push_back(std::move(e));
            }
        }
    }
    return esempi;
}

// A new empty folder, removed with all it holds when it goes.
class Cartella {
public:
    Cartella() {
        char modello[] = "/tmp/tastiera-doc-XXXXXX";
        if (mkdtemp(modello) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        percorso_ = modello;
    }
    ~Cartella() { fs::remove_all(percorso_); }
    Cartella(const Cartella&) = delete;
    Cartella& operator=(const Cartella&) = delete;
    const fs::path& percorso() const { return percorso_; }

private:
    fs::path percorso_;
};

// A shell command that runs `comando` in `cartella`, with `tastiera` the
// program under test.
std::string nellaCartella(const Cartella& cartella, const std::string& comando) {
    const fs::path programmi = cartella.percorso() / ".programmi";
    fs::create_directory(programmi);
    const fs::path tastiera = programmi / "tastiera";
    if (!fs::exists(tastiera)) {
        std::ofstream script(tastiera);
        script << "#!/bin/sh\n" << comandoTastiera() << " \"$@\"\n";
        script.close();
        fs::permissions(tastiera, fs::perms::owner_all);
    }
    return "cd " + parolaDellaShell(cartella.percorso()) + " && PATH=" + parolaDellaShell(programmi) +
           ":\"$PATH\" && " + comando;
}

// The transcript of the program on a terminal, typing what `atteso` shows
// after each prompt, as the comment at the top says.
std::string sulTerminale(const std::string& comando, const std::string& atteso) {
    const std::string prompt[] = {"Codice cliente: ", "Nome Societa': ", "Telefono: "};
    const std::string chiusura = "premi Invio per continuare\n";
    std::vector<std::pair<std::string, std::string>> dopo;  // what the screen ends with, what to type
    for (const std::string& riga : righeDi(atteso)) {
        for (const std::string& p : prompt) {
            if (riga.rfind(p, 0) == 0) {
                dopo.emplace_back(p, riga.substr(p.size()) + "\r");
            }
        }
    }
    dopo.emplace_back(chiusura, "\r");

    int schermo = -1;
    scritturaCustode();
    const pid_t pid = forkpty(&schermo, nullptr, nullptr, nullptr);
    if (pid > 0) {
        custode(pid, true);  // its session's group, as forkpty makes it
    }
    if (pid < 0) {
        return std::string("[no pseudo-terminal (is /dev/pts mounted?): ") + std::strerror(errno) + "]\n";
    }
    if (pid == 0) {
        setpgid(0, 0);
        execl("/bin/sh", "sh", "-c", comando.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string trascritto;
    std::size_t passo = 0;
    const auto scadenza = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < scadenza) {
        if (passo < dopo.size() && trascritto.size() >= dopo[passo].first.size() &&
            trascritto.compare(trascritto.size() - dopo[passo].first.size(), std::string::npos,
                               dopo[passo].first) == 0) {
            const std::string& tasti = dopo[passo++].second;
            if (write(schermo, tasti.data(), tasti.size()) != static_cast<ssize_t>(tasti.size())) {
                break;
            }
        }
        pollfd pfd{schermo, POLLIN, 0};
        if (poll(&pfd, 1, 100) <= 0) {
            continue;
        }
        char blocco[4096];
        const ssize_t n = read(schermo, blocco, sizeof blocco);
        if (n <= 0) {
            break;  // the program has ended and the terminal closed
        }
        for (ssize_t i = 0; i < n; ++i) {
            if (blocco[i] != '\r') {  // the terminal's own CR before each LF
                trascritto += blocco[i];
            }
        }
    }
    close(schermo);
    const int stato = attendiFine(pid, std::chrono::seconds(1));
    if (stato != 0) {
        trascritto += "[exit status " + std::to_string(stato) + "]\n";
    }
    if (passo < dopo.size()) {
        trascritto += "[still waiting for: " + dopo[passo].first + "]\n";
    }
    const std::string inviofinale = chiusura + "\n";
    if (trascritto.size() >= inviofinale.size() &&
        trascritto.compare(trascritto.size() - inviofinale.size(), std::string::npos, inviofinale) == 0) {
        trascritto.pop_back();
    }
    return trascritto;
}

std::string nellaShell(const std::string& comando) {
    FileTemporaneo out;
    const int stato = lancia(comando, -1, out.fd(), out.fd(), std::chrono::seconds(20));
    std::string uscita = out.contenuto();
    if (stato != 0) {
        uscita += "[exit status " + std::to_string(stato) + "]\n";
    }
    return uscita;
}

// The Windows program that TASTIERA_COMANDO runs under Wine, or "".
std::string programmaWindows() {
    const char* comando = std::getenv("TASTIERA_COMANDO");
    std::string c = comando != nullptr ? comando : "";
    if (!windows() || c.rfind("wine ", 0) != 0) {
        return "";
    }
    c = c.substr(5);
    // One word of the shell, as parolaDellaShell() writes it, back to the path.
    if (c.size() > 1 && c.front() == '\'' && c.back() == '\'') {
        c = c.substr(1, c.size() - 2);
        for (auto apice = c.find("'\\''"); apice != std::string::npos; apice = c.find("'\\''", apice + 1)) {
            c.replace(apice, 4, "'");
        }
    }
    return c;
}

// cmd's CR LF line ends read as newlines.
std::string senzaCr(std::string testo) {
    for (auto cr = testo.find("\r\n"); cr != std::string::npos; cr = testo.find("\r\n", cr)) {
        testo.erase(cr, 1);
    }
    return testo;
}

class Documento : public ::testing::TestWithParam<Esempio> {};

TEST_P(Documento, EsempioEseguito) {
    const Esempio& esempio = GetParam();
    const std::string exe = programmaWindows();
    if (esempio.windows) {
        ASSERT_FALSE(exe.empty()) << "TASTIERA_WINDOWS=1, and TASTIERA_COMANDO is not wine PROGRAM.exe";
    }
    Cartella cartella;
    if (esempio.windows) {
        fs::copy_file(exe, cartella.percorso() / "tastiera.exe");
    }
    for (const Passo& passo : esempio.passi) {
        SCOPED_TRACE(passo.comando);
        std::string uscita;
        if (esempio.windows) {
            uscita = senzaCr(nellaShell("cd " + parolaDellaShell(cartella.percorso()) + " && wine cmd /c " +
                                        parolaDellaShell(passo.comando)));
        } else if (esempio.sessione) {
            uscita = sulTerminale(nellaCartella(cartella, "exec tastiera"), passo.uscita);
        } else {
            uscita = nellaShell(nellaCartella(cartella, passo.comando));
        }
        EXPECT_EQ(visibile(uscita), visibile(passo.uscita));
    }
}

INSTANTIATE_TEST_SUITE_P(Esempi, Documento, ::testing::ValuesIn(tuttiGliEsempi()), [](const auto& info) {
    std::string nome = info.param.dove;
    for (char& c : nome) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            c = '_';
        }
    }
    return nome;
});

// A document whose examples the reader above no longer finds would pass unseen.
TEST(Documenti, OgniDocumentoHaEsempi) {
    EXPECT_FALSE(esempiDiMarkdown(README, "README.md").empty());
    EXPECT_FALSE(esempiDiMarkdown(LEGGIMI, "LEGGIMI.md").empty());
    EXPECT_FALSE(esempiDelManuale(MANUALE, "tastiera.1.in").empty());
    EXPECT_FALSE(esempiDelManuale(MANUALE_ITALIANO, "tastiera.it.1").empty());
}

// A page as installed (English or Italian), on Linux or as its Windows
// text, rendered for an ASCII terminal at every line length from 38 columns
// (man's at a 40-column terminal) to 200; each made once, when a test below
// first asks for it.
struct Resa {
    std::string come;  // which page, which rendering, what width
    std::string testo;
};
const std::vector<Resa>& rese(const char* pagina, bool windows) {
    static std::map<std::pair<std::string, bool>, std::vector<Resa>> fatte;
    std::vector<Resa>& r = fatte[{pagina, windows}];
    if (r.empty()) {
        const std::string sorgente = leggiFile(pagina);
        for (int larghezza = 38; larghezza <= 200; ++larghezza) {
            FileTemporaneo in(sorgente);
            FileTemporaneo out;
            FileTemporaneo err;
            lancia(std::string("LC_ALL=C exec '" GROFF "' -man -T ascii -P -cbou -rwindows=") +
                       (windows ? "1 -rHY=0" : "0") + " -rLL=" + std::to_string(larghezza) + "n",
                   in.fd(), out.fd(), err.fd());
            r.push_back({std::string(pagina) + ", windows=" + (windows ? "1" : "0") + ", " +
                             std::to_string(larghezza) + " columns",
                         out.contenuto()});
        }
    }
    return r;
}

// The program's own texts stand in every rendering of each page as the
// program writes them, at any width: on one line, never hyphenated, never
// spread by justification, and those the prose quotes with their quotes and
// punctuation (the Italian page's guillemets are << >> in ASCII).
// Rejoined (lines put back together, hyphenations undone, blanks folded)
// the rendering holds each text as often as its lines do.
TEST(Documenti, TestiDelProgrammaInteri) {
    const std::string testi[] = {"Inserimento nuovo cliente", "Codice cliente:", "Nome Societa':",
                                 "Telefono:", "premi Invio per continuare"};
    // Those the prose quotes, with their punctuation: a quote must not be
    // left at a line's end, nor its text split.
    const std::string citati[] = {"@Codice cliente: #,", "@Nome Societa': #", "@Telefono: #,",
                                  "@premi Invio per continuare#."};
    const auto conta = [](const std::string& in, const std::string& cosa) {
        std::size_t n = 0;
        for (auto a = in.find(cosa); a != std::string::npos; a = in.find(cosa, a + 1)) {
            ++n;
        }
        return n;
    };
    for (const char* pagina : {MANUALE_COSTRUITO, MANUALE_ITALIANO}) {
        const bool italiana = pagina == std::string(MANUALE_ITALIANO);
        for (const bool windows : {false, true}) {
            for (const Resa& resa : rese(pagina, windows)) {
                SCOPED_TRACE(resa.come);
                std::string unita;
                for (std::size_t i = 0; i < resa.testo.size(); ++i) {
                    if (resa.testo.compare(i, 2, "-\n") == 0 && i > 0 &&
                        std::isalpha(static_cast<unsigned char>(resa.testo[i - 1])) != 0) {
                        i = resa.testo.find_first_not_of(' ', i + 2) - 1;  // a word hyphenated across lines
                    } else if (resa.testo[i] == '\n' || resa.testo[i] == ' ') {
                        if (unita.empty() || unita.back() != ' ') {
                            unita += ' ';
                        }
                    } else {
                        unita += resa.testo[i];
                    }
                }
                std::vector<std::string> cercati(std::begin(testi), std::end(testi));
                for (std::string citato : citati) {
                    citato.replace(citato.find('@'), 1, italiana ? "<<" : "\"");
                    citato.replace(citato.find('#'), 1, italiana ? ">>" : "\"");
                    cercati.push_back(citato);
                }
                for (const std::string& testo : cercati) {
                    EXPECT_GT(conta(resa.testo, testo), 0U) << testo << " is not in " << resa.come;
                    EXPECT_EQ(conta(resa.testo, testo), conta(unita, testo))
                        << testo << " is broken in " << resa.come;
                }
            }
        }
    }
}

// The footer (man's last line; the Windows text has none) keeps the
// version, the date and the page's name apart at every width.
TEST(Documenti, PiedeDiPaginaLeggibile) {
    const std::regex piede("tastiera [0-9]+\\.[0-9]+\\.[0-9]+ +[0-9]{4}-[0-9]{2}-[0-9]{2} +TASTIERA\\(1\\)");
    for (const char* pagina : {MANUALE_COSTRUITO, MANUALE_ITALIANO}) {
        for (const Resa& resa : rese(pagina, false)) {
            const std::string testo = resa.testo.substr(0, resa.testo.find_last_not_of('\n') + 1);
            const std::string ultima = testo.substr(testo.rfind('\n') + 1);
            EXPECT_TRUE(std::regex_match(ultima, piede)) << resa.come << ": " << ultima;
        }
    }
}

// The Italian page is set as Italian is: one space after a full stop, and a
// number never parted from its unit or from the word it counts ("80 byte",
// "stato 0") at a line's end.
TEST(Documenti, PaginaItalianaComposta) {
    const std::regex dueSpazi("[a-z)][.;:?!]  +[^ ]");
    const std::regex spezzato("(^|\\s)([0-9]+\\n *(byte|zeri)|(stato|byte)\\n *[0-9]+)\\b");
    for (const bool windows : {false, true}) {
        for (const Resa& resa : rese(MANUALE_ITALIANO, windows)) {
            std::smatch m;
            EXPECT_FALSE(std::regex_search(resa.testo, m, dueSpazi))
                << resa.come << ": " << visibile(m.str());
            EXPECT_FALSE(std::regex_search(resa.testo, m, spezzato))
                << resa.come << ": " << visibile(m.str());
        }
    }
}

}  // namespace

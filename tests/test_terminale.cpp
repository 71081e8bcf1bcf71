// The program on a pseudo-terminal, seen as a person at the keyboard sees it:
// a terminal emulator draws everything the program (or the console of the
// platform it runs on) writes into rows of text and a cursor, and the tests
// compare those. The terminal echoes what is typed and delivers it a line at a
// time. Every wait is bounded, so a program that waits when it should not
// fails the test instead of hanging it.
//
// The scenarios run against TASTIERA_COMANDO as the end-to-end table does:
// with TASTIERA_WINDOWS=1 that is the Windows build under an emulator, which
// draws a Windows console on this terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <vterm.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Comando.h"
#include "Processo.h"

namespace {

using namespace std::chrono_literals;
using Millisecondi = std::chrono::milliseconds;

constexpr int righe = 25;
constexpr int colonne = 80;

class Terminale {
public:
    // Starts the program on a new terminal; `nonBloccante` leaves the
    // terminal non-blocking, as a program that ran before it may have done.
    explicit Terminale(bool nonBloccante = false) : vt_(vterm_new(righe, colonne)) {
        vterm_set_utf8(vt_, 1);
        schermo_ = vterm_obtain_screen(vt_);
        vterm_screen_reset(schermo_, 1);
        winsize misura{};
        misura.ws_row = righe;
        misura.ws_col = colonne;
        scritturaCustode();
        pid_ = forkpty(&schermoFd_, nullptr, nullptr, &misura);
        erroreTerminale_ = pid_ < 0 ? errno : 0;
        if (pid_ > 0) {
            custode(pid_, true);  // its session's group, as forkpty makes it
        }
        if (pid_ == 0) {
            if (nonBloccante) {
                fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
            }
            setenv("TERM", "xterm", 1);
            setenv("LC_ALL", "C.UTF-8", 1);  // the terminal's own encoding
            const std::string comando = comandoTastiera();
            execl("/bin/sh", "sh", "-c", comando.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Terminale() {
        if (pid_ > 0 && !terminato_) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (pid_ > 0) {
            gruppoFinito(pid_);
        }
        close(schermoFd_);
        vterm_free(vt_);
    }
    Terminale(const Terminale&) = delete;
    Terminale& operator=(const Terminale&) = delete;

    // Why there is no terminal, or "" when there is one.
    std::string mancante() const {
        return erroreTerminale_ == 0 ? ""
                                     : std::string("no pseudo-terminal (is /dev/pts mounted?): ") +
                                           std::strerror(erroreTerminale_);
    }

    void scrivi(const std::string& tasti) const {
        if (write(schermoFd_, tasti.data(), tasti.size()) != static_cast<ssize_t>(tasti.size())) {
            ADD_FAILURE() << "could not type " << tasti;
        }
    }

    // The text of row `r`, without the blanks at its end.
    std::string riga(int r) const {
        char testo[colonne * 4 + 1];
        const VTermRect rettangolo{r, r + 1, 0, colonne};
        std::string t(testo, vterm_screen_get_text(schermo_, testo, sizeof testo - 1, rettangolo));
        t.erase(t.find_last_not_of(' ') + 1);
        return t;
    }

    // Every row down to the last one that is not empty.
    std::vector<std::string> righeScritte() const {
        std::vector<std::string> tutte(righe);
        for (int r = 0; r < righe; ++r) {
            tutte[static_cast<std::size_t>(r)] = riga(r);
        }
        while (!tutte.empty() && tutte.back().empty()) {
            tutte.pop_back();
        }
        return tutte;
    }

    VTermPos cursore() const {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        return pos;
    }

    // Reads the screen until `vero` holds, or the time is up. Then, as a person
    // reads the screen before typing, lets it settle: an emulated console may
    // still be setting the terminal up, and keys typed before that go astray.
    bool attendi(const std::function<bool()>& vero, Millisecondi limite = 10s) {
        const auto scadenza = std::chrono::steady_clock::now() + limite;
        while (!vero()) {
            if (!leggiFinoA(scadenza)) {
                return false;
            }
        }
        attendeAncora(250ms);
        return true;
    }

    // Waits until the cursor stands right after `prompt` at the end of its row:
    // the prompt is on the screen, waiting for what is typed.
    bool attendiPrompt(const std::string& prompt, Millisecondi limite = 10s) {
        return attendi(
            [&] {
                const VTermPos c = cursore();
                return c.col == static_cast<int>(prompt.size()) && riga(c.row) + ' ' == prompt;
            },
            limite);
    }

    // Whether the program is still running, waiting for input, after `pausa`.
    bool attendeAncora(Millisecondi pausa = 300ms) {
        const auto scadenza = std::chrono::steady_clock::now() + pausa;
        while (leggiFinoA(scadenza)) {
        }
        return waitpid(pid_, nullptr, WNOHANG) == 0;
    }

    // Waits for the program to end by itself: its exit status, scaduto or uccisoDaSegnale.
    int stato(Millisecondi limite = 10s) {
        const auto scadenza = std::chrono::steady_clock::now() + limite;
        int stato = 0;
        while (waitpid(pid_, &stato, WNOHANG) == 0) {
            if (!leggiFinoA(std::min(scadenza, std::chrono::steady_clock::now() + 20ms)) &&
                std::chrono::steady_clock::now() > scadenza) {
                return scaduto;
            }
        }
        terminato_ = true;
        while (leggiFinoA(std::chrono::steady_clock::now() + 100ms)) {  // what it wrote last
        }
        return WIFEXITED(stato) ? WEXITSTATUS(stato) : uccisoDaSegnale;
    }

private:
    // Draws what arrives before `scadenza`; false once the time is up or the
    // terminal has closed. What the emulator answers (a cursor position asked
    // for, say) goes back to the program as a real terminal's would.
    bool leggiFinoA(std::chrono::steady_clock::time_point scadenza) {
        const auto resta =
            std::chrono::duration_cast<Millisecondi>(scadenza - std::chrono::steady_clock::now());
        pollfd pfd{schermoFd_, POLLIN, 0};
        if (resta.count() <= 0 || poll(&pfd, 1, static_cast<int>(resta.count())) <= 0) {
            return false;
        }
        char blocco[4096];
        const ssize_t n = read(schermoFd_, blocco, sizeof blocco);
        if (n <= 0) {
            return false;
        }
        vterm_input_write(vt_, blocco, static_cast<std::size_t>(n));
        for (std::size_t r = 0; (r = vterm_output_read(vt_, blocco, sizeof blocco)) > 0;) {
            scrivi(std::string(blocco, r));
        }
        return true;
    }

    VTerm* vt_;
    VTermScreen* schermo_ = nullptr;
    int schermoFd_ = -1;
    pid_t pid_ = -1;
    int erroreTerminale_ = 0;
    bool terminato_ = false;
};

// The program's first screen takes an emulator a while to draw.
constexpr Millisecondi avvio = 30s;

const std::string chiusura = "premi Invio per continuare";

// The closing line is on the screen and the cursor waits at the start of the next row.
bool attendiChiusura(Terminale& t) {
    return t.attendi([&] {
        return t.cursore().col == 0 && t.cursore().row > 0 && t.riga(t.cursore().row - 1) == chiusura;
    });
}

// Types the code, then `nome` and `telefono`, each once its prompt is waiting.
void compila(Terminale& t, const std::string& nome, const std::string& telefono) {
    ASSERT_TRUE(t.attendiPrompt("Codice cliente: ", avvio));
    t.scrivi("C12\r");
    ASSERT_TRUE(t.attendiPrompt("Nome Societa': "));
    t.scrivi(nome + "\r");
    ASSERT_TRUE(t.attendiPrompt("Telefono: "));
    t.scrivi(telefono + "\r");
}

const std::vector<std::string> schermoTipico = {
    "Inserimento nuovo cliente",
    "-------------------------",
    "Codice cliente: C12",
    "Nome Societa': Alfa Servizi",
    "Telefono: 06-123-456",
    "C12",
    "Alfa Servizi",
    "06-123-456",
    "",
    chiusura,
};

struct Scena {
    const char* nome;
    std::function<void(Terminale&)> recita;
    const char* soloNativa = nullptr;  // why the Windows build cannot play it
    bool nonBloccante = false;
};

void PrintTo(const Scena& scena, std::ostream* os) {  // NOLINT(readability-identifier-naming)
    *os << scena.nome;
}

// A typical run, checking at every prompt that it is on the screen and that
// the program waits there, then the whole screen.
void promptVisibili(Terminale& t) {
    for (const auto& [prompt, valore] : {std::pair{"Codice cliente: ", "C12"},
                                         {"Nome Societa': ", "Alfa Servizi"},
                                         {"Telefono: ", "06-123-456"}}) {
        ASSERT_TRUE(t.attendiPrompt(prompt, avvio)) << prompt;
        EXPECT_TRUE(t.attendeAncora()) << "did not wait at " << prompt;
        t.scrivi(std::string(valore) + "\r");
    }
    ASSERT_TRUE(attendiChiusura(t));
    EXPECT_TRUE(t.attendeAncora()) << "the closing wait did not wait for Enter";
    t.scrivi("\r");
    EXPECT_EQ(t.stato(), 0);
    EXPECT_EQ(t.righeScritte(), schermoTipico);
}

const Scena scene[] = {
    {"PromptVisibiliEDialogoTipico", promptVisibili},
    {"TerminaleNonBloccante", promptVisibili, nullptr, true},
    {"NomeConLettereAccentate",
     [](Terminale& t) {
         compila(t, "  Società Però è Più", "06");
         ASSERT_TRUE(attendiChiusura(t));
         EXPECT_EQ(t.riga(3), "Nome Societa':   Società Però è Più");
         EXPECT_EQ(t.riga(6), "  Società Però è Più") << "the echo lost a letter";
         t.scrivi("\r");
         EXPECT_EQ(t.stato(), 0);
     }},
    {"RigheVuoteAlCodiceNonRipetonoIlPrompt",
     [](Terminale& t) {
         ASSERT_TRUE(t.attendiPrompt("Codice cliente: ", avvio));
         t.scrivi("\r  \r\t\r");
         EXPECT_TRUE(t.attendeAncora());
         // Only the blank lines typed follow the prompt (how a console echoes a tab is its own).
         const std::vector<std::string> schermo = t.righeScritte();
         ASSERT_GE(schermo.size(), 3U);
         EXPECT_EQ(schermo[2], "Codice cliente:");
         for (std::size_t r = 3; r < schermo.size(); ++r) {
             EXPECT_EQ(schermo[r].find_first_not_of(" \t^I"), std::string::npos) << schermo[r];
         }
         t.scrivi("C12 altro\r");
         ASSERT_TRUE(t.attendiPrompt("Nome Societa': "));
         EXPECT_TRUE(t.attendeAncora()) << "the company name did not wait for a fresh line";
     }},
    {"NomeDi45CaratteriFinisceSenzaAttesa",
     [](Terminale& t) {
         const std::string nome = "Alfa Servizi Generali di Roma e Provincia Sud";
         ASSERT_EQ(nome.size(), 45U);
         ASSERT_TRUE(t.attendiPrompt("Codice cliente: ", avvio));
         t.scrivi("C12\r");
         ASSERT_TRUE(t.attendiPrompt("Nome Societa': "));
         t.scrivi(nome + "\r");
         EXPECT_EQ(t.stato(), 0) << "the dialogue did not end by itself";
         EXPECT_EQ(t.righeScritte(),
                   (std::vector<std::string>{schermoTipico[0], schermoTipico[1], "Codice cliente: C12",
                                             "Nome Societa': " + nome, "Telefono: C12", nome.substr(0, 39),
                                             "", "", chiusura}));
     }},
    {"PiuDi80CaratteriDopoIlTelefonoFinisceSenzaAttesa",
     [](Terminale& t) {
         compila(t, "Alfa", "06 " + std::string(80, 'x'));
         EXPECT_EQ(t.stato(), 0) << "the closing wait waited";
         EXPECT_EQ(t.righeScritte().back(), chiusura);
     }},
    {"RestoDellUltimaRigaNonLetto",
     [](Terminale& t) {
         compila(t, "Alfa", "06");
         ASSERT_TRUE(attendiChiusura(t));
         t.scrivi("xyz");
         EXPECT_TRUE(t.attendeAncora()) << "ended before Enter";
         t.scrivi("\r");
         EXPECT_EQ(t.stato(), 0);
         EXPECT_EQ(t.righeScritte().back(), "xyz") << "something was written after the closing wait";
     }},
    {"FineDellIngressoAlCodice",
     [](Terminale& t) {
         ASSERT_TRUE(t.attendiPrompt("Codice cliente: ", avvio));
         t.scrivi("\x04");
         EXPECT_EQ(t.stato(), 0);
         EXPECT_EQ(t.righeScritte(), (std::vector<std::string>{schermoTipico[0], schermoTipico[1],
                                                               "Codice cliente: Nome Societa': Telefono:", "",
                                                               "", "", chiusura}));
     },
     "the emulated Windows console has no end of input: Ctrl-Z does not reach it, Ctrl-D is byte 4"},
};

class SulloSchermo : public ::testing::TestWithParam<Scena> {};

TEST_P(SulloSchermo, Scena) {
    const Scena& scena = GetParam();
    if (windows() && scena.soloNativa != nullptr) {
        GTEST_SKIP() << scena.soloNativa;
    }
    Terminale t(scena.nonBloccante);
    ASSERT_EQ(t.mancante(), "");
    scena.recita(t);
}

INSTANTIATE_TEST_SUITE_P(Casi, SulloSchermo, ::testing::ValuesIn(scene),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace

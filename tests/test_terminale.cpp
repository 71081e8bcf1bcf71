// The program on a real pseudo-terminal, as a person at the keyboard sees it:
// the terminal echoes what is typed and delivers it a line at a time. Every
// wait is bounded, so a program that waits when it should not fails the test
// instead of hanging it.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "Processo.h"
#include "Visibile.h"

namespace {

using namespace std::chrono_literals;
using Millisecondi = std::chrono::milliseconds;

class Terminale {
public:
    Terminale() {
        pid_ = forkpty(&schermoFd_, nullptr, nullptr, nullptr);
        if (pid_ == 0) {
            execl(TASTIERA, "tastiera", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Terminale() {
        if (pid_ > 0 && !terminato_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(schermoFd_);
    }
    Terminale(const Terminale&) = delete;
    Terminale& operator=(const Terminale&) = delete;

    void scrivi(const std::string& tasti) const {
        if (write(schermoFd_, tasti.data(), tasti.size()) != static_cast<ssize_t>(tasti.size())) {
            ADD_FAILURE() << "could not type " << visibile(tasti);
        }
    }

    // Reads the screen until `testo` has appeared on it `volte` times, or the time is up.
    bool attendi(const std::string& testo, int volte = 1, Millisecondi limite = 5s) {
        const auto scadenza = std::chrono::steady_clock::now() + limite;
        while (conta(testo) < volte) {
            if (!leggiFinoA(scadenza)) {
                return false;
            }
        }
        return true;
    }

    // Whether the program is still running, waiting for input, after `pausa`.
    bool attendeAncora(Millisecondi pausa = 300ms) {
        const auto scadenza = std::chrono::steady_clock::now() + pausa;
        while (leggiFinoA(scadenza)) {
        }
        return waitpid(pid_, nullptr, WNOHANG) == 0;
    }

    // Waits for the program to end by itself: its exit status, scaduto or uccisoDaSegnale.
    int stato(Millisecondi limite = 5s) {
        const auto scadenza = std::chrono::steady_clock::now() + limite;
        while (leggiFinoA(scadenza)) {
        }
        int stato = 0;
        while (waitpid(pid_, &stato, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > scadenza) {
                return scaduto;
            }
            std::this_thread::sleep_for(2ms);
        }
        terminato_ = true;
        return WIFEXITED(stato) ? WEXITSTATUS(stato) : uccisoDaSegnale;
    }

    int conta(const std::string& testo) const {
        int volte = 0;
        for (auto da = schermo.find(testo); da != std::string::npos; da = schermo.find(testo, da + 1)) {
            ++volte;
        }
        return volte;
    }

    std::string schermo;

private:
    // Reads what arrives before `scadenza`; false once the time is up or the program has gone.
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
        schermo.append(blocco, static_cast<std::size_t>(n));
        return true;
    }

    int schermoFd_ = -1;
    pid_t pid_ = -1;
    bool terminato_ = false;
};

TEST(Terminale, OgniPromptEVisibilePrimaDellAttesa) {
    Terminale t;
    ASSERT_TRUE(t.attendi("Codice cliente: "));
    EXPECT_TRUE(t.attendeAncora());
    t.scrivi("C12\n");
    ASSERT_TRUE(t.attendi("Nome Societa': "));
    EXPECT_TRUE(t.attendeAncora());
    t.scrivi("Alfa Servizi\n");
    ASSERT_TRUE(t.attendi("Telefono: "));
    EXPECT_TRUE(t.attendeAncora());
    t.scrivi("06-123-456\n");
    ASSERT_TRUE(t.attendi("premi Invio per continuare\r\n"));
    EXPECT_TRUE(t.attendeAncora()) << "the closing wait did not wait for Enter";
    t.scrivi("\n");
    EXPECT_EQ(t.stato(), 0);
    EXPECT_EQ(visibile(t.schermo), visibile("Inserimento nuovo cliente \r\n"
                                            "------------------------- \r\n"
                                            "Codice cliente: C12\r\n"
                                            "Nome Societa': Alfa Servizi\r\n"
                                            "Telefono: 06-123-456\r\n"
                                            "C12\r\n"
                                            "Alfa Servizi\r\n"
                                            "06-123-456\r\n"
                                            "\r\n"
                                            "premi Invio per continuare\r\n"
                                            "\r\n"));
}

TEST(Terminale, RigheVuoteAlCodiceNonRipetonoIlPrompt) {
    Terminale t;
    ASSERT_TRUE(t.attendi("Codice cliente: "));
    t.scrivi("\n  \n\t\n");
    EXPECT_TRUE(t.attendeAncora());
    EXPECT_EQ(t.conta("Codice cliente: "), 1);
    EXPECT_EQ(t.conta("Nome Societa': "), 0);
    t.scrivi("C12 altro\n");
    ASSERT_TRUE(t.attendi("Nome Societa': "));
    EXPECT_TRUE(t.attendeAncora()) << "the company name did not wait for a fresh line";
}

struct SenzaAttesa {
    const char* nome;
    std::string tasti;  // typed once the code prompt is on the screen
};

class FineSenzaAttesa : public ::testing::TestWithParam<SenzaAttesa> {};

// After these the program writes its closing line and ends without waiting for Enter.
TEST_P(FineSenzaAttesa, Caso) {
    Terminale t;
    ASSERT_TRUE(t.attendi("Codice cliente: "));
    t.scrivi(GetParam().tasti);
    EXPECT_EQ(t.stato(), 0);
    EXPECT_EQ(t.conta("premi Invio per continuare\r\n"), 1);
}

void PrintTo(const SenzaAttesa& caso, std::ostream* os) {  // NOLINT(readability-identifier-naming)
    *os << caso.nome;
}

const SenzaAttesa casiSenzaAttesa[] = {
    {"CtrlDAlCodice", "\x04"},
    {"NomeDi40Caratteri", "C12\n" + std::string(40, 'x') + "\n"},
    {"PiuDi80CaratteriDopoIlTelefono", "C12\nAlfa\n06 " + std::string(80, 'x') + "\n"},
};
INSTANTIATE_TEST_SUITE_P(Casi, FineSenzaAttesa, ::testing::ValuesIn(casiSenzaAttesa),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace

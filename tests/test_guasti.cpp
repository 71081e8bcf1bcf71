// The program's own system-call layer under faults, put in by the library
// Guasti.cpp with LD_PRELOAD: the end-to-end table runs under each fault.
// Faults that pass (short reads and writes, interruptions, "not now") give
// exactly the output of a run without them. A write that fails loses that
// write's bytes and nothing else, and the dialogue goes on; so does a write
// that returns 0. A read that fails, or a wait for input that fails, is the
// end of the input. No write asks for 0 bytes. Every run exits 0 and writes
// nothing on standard error, within a few seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Dialoghi.h"
#include "Processo.h"
#include "Visibile.h"

namespace {

enum class Effetto { nessuno, scritturaPersa, ingressoTroncato };

struct Guasto {
    const char* nome;
    const char* guasti;  // TASTIERA_GUASTI, as Guasti.cpp reads it
    Effetto effetto;
    std::size_t troncatoA = 0;  // for ingressoTroncato: the bytes read before the failing read
};

// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for
void PrintTo(const Guasto& guasto, std::ostream* os) { *os << guasto.guasti; }

const Guasto tabella[] = {
    {"LettureDiUnByte", "letture=1", Effetto::nessuno},
    {"ScrittureDiUnByte", "scritture=1", Effetto::nessuno},
    {"LettureEScrittureCorte", "letture=3,scritture=2", Effetto::nessuno},
    {"Interruzioni", "eintr", Effetto::nessuno},
    {"NonPronto", "eagain", Effetto::nessuno},
    // A poll after every "not now", itself interrupted every other time.
    {"TuttiInsieme", "eintr,eagain,letture=5,scritture=7", Effetto::nessuno},
    {"EioAllaSecondaScrittura", "eio-scrittura=2", Effetto::scritturaPersa},
    {"DiscoPienoAMetaRiga", "enospc-scrittura=4,scritture=5", Effetto::scritturaPersa},
    {"ScritturaDiZeroByte", "zero-scrittura=3", Effetto::scritturaPersa},
    {"ZeroByteAMetaRiga", "zero-scrittura=4,scritture=5,eintr", Effetto::scritturaPersa},
    {"EioAllaPrimaLettura", "eio-lettura=1", Effetto::ingressoTroncato, 0},
    {"EioAllaTerzaLettura", "eio-lettura=3,letture=4", Effetto::ingressoTroncato, 8},
    // Every other read says "not now"; the third wait for input fails.
    {"PollFallisceAllaTerzaAttesa", "eagain,letture=4,poll-fallisce=3", Effetto::ingressoTroncato, 8},
};

struct Esito {
    int stato;
    std::string uscita;
    std::string errori;
};

// What the library recorded: the mapped file's text, up to its first 0 byte.
std::string registrato(const FileTemporaneo& registro) {
    const std::string contenuto = registro.contenuto();
    return contenuto.substr(0, contenuto.find('\0'));
}

// The library put before the C library by its name alone, found in its
// folder through LD_LIBRARY_PATH: the loader splits LD_PRELOAD at blanks and
// colons, with no way to escape them, and a build folder's path may hold
// blanks. Then the program, as one word of the shell.
std::string precaricata() {
    const std::string guasti = GUASTI;
    const auto barra = guasti.rfind('/');
    return "LD_LIBRARY_PATH=" + parolaDellaShell(guasti.substr(0, barra)) +
           " LD_PRELOAD=" + parolaDellaShell(guasti.substr(barra + 1));
}
std::string tastieraDinamica() { return parolaDellaShell(TASTIERA_DINAMICA); }

Esito esegui(const std::string& ambiente, const std::string& ingresso) {
    FileTemporaneo in(ingresso);
    FileTemporaneo out;
    FileTemporaneo err;
    const int stato = lancia(ambiente + " exec " + tastieraDinamica(), in.fd(), out.fd(), err.fd(),
                             std::chrono::seconds(5));
    return {stato, out.contenuto(), err.contenuto()};
}

class SottoGuasto : public ::testing::TestWithParam<Guasto> {};

TEST_P(SottoGuasto, TabellaDeiDialoghi) {
    const Guasto& guasto = GetParam();
    for (const std::string& nome : nomiDeiCasi()) {
        SCOPED_TRACE(nome);
        const std::string ingresso = caso(nome, ".in");
        FileTemporaneo registro;
        const Esito esito = esegui(precaricata() + " TASTIERA_GUASTI=" + parolaDellaShell(guasto.guasti) +
                                       " TASTIERA_GUASTI_REGISTRO=" + parolaDellaShell(registro.nome()),
                                   ingresso);
        std::string atteso = caso(nome, ".out");
        bool persa = false;
        std::istringstream scritture(registrato(registro));
        unsigned long long da = 0;
        std::size_t quanti = 0;
        for (std::string esito; scritture >> da >> quanti >> esito;) {
            EXPECT_GT(quanti, 0U) << "a write of 0 bytes after " << da;
            if (esito == "persa") {
                ASSERT_FALSE(persa) << "a second write was lost";
                persa = true;
                atteso.erase(da, quanti);
            }
        }
        if (guasto.effetto == Effetto::scritturaPersa) {
            ASSERT_TRUE(persa) << "the write that was to fail never came";
        } else if (guasto.effetto == Effetto::ingressoTroncato) {
            atteso = esegui("", ingresso.substr(0, guasto.troncatoA)).uscita;
        }
        EXPECT_EQ(esito.stato, 0);
        EXPECT_EQ(visibile(esito.uscita), visibile(atteso));
        EXPECT_EQ(esito.errori, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Guasti, SottoGuasto, ::testing::ValuesIn(tabella),
                         [](const auto& info) { return std::string(info.param.nome); });

// Once the program has shut itself in, the kernel itself decides each call:
// just before the first read the library makes, as the program, the calls
// the filter allows, on the program's own descriptors, and then the same on
// other descriptors and calls the program never makes. Each of those fails
// with EPERM and does nothing, while the dialogue goes on as ever.
TEST(Recinto, OgniChiamataDecisaDalKernel) {
    if (!recintoAtteso()) {
        GTEST_SKIP() << "this build is not to shut the program in";
    }
    if (sottoEmulatore()) {
        GTEST_SKIP()
            << "the program runs under an emulator, which sets no filter: no call is the kernel's to decide";
    }
    const std::vector<std::string> consentite = {"read",          "write",          "lseek",  "poll",
                                                 "writev-errori", "rt_sigprocmask", "getpid", "gettid"};
    std::vector<std::string> rifiutate = {
        "lseek-altro", "read-altro",   "write-altro", "write-errori", "writev", "rt_sigprocmask-blocca",
        "tgkill-zero", "tgkill-altro", "execve",      "openat",       "socket", "getppid",
        "mmap",        "mprotect",     "kill",        "ptrace",       "prctl",  "seccomp",
        "clone"};
    if (sizeof(long) > 4) {
        rifiutate.insert(rifiutate.end(), {"read-alto", "write-alto"});
    }
#if defined(__x86_64__) && !defined(__ILP32__)
    rifiutate.emplace_back("getpid-x32");
#endif
    FileTemporaneo in(caso("tipico", ".in"));
    FileTemporaneo out;
    FileTemporaneo err;
    FileTemporaneo registro;
    const std::string ambiente = precaricata() + " TASTIERA_GUASTI=vietate TASTIERA_GUASTI_REGISTRO=" +
                                 parolaDellaShell(registro.nome());
    EXPECT_EQ(lancia(ambiente + " exec " + tastieraDinamica(), in.fd(), out.fd(), err.fd()), 0);
    EXPECT_EQ(visibile(out.contenuto()), visibile(caso("tipico", ".out")));
    EXPECT_EQ(err.contenuto(), "");
    EXPECT_EQ(lseek(err.fd(), 0, SEEK_CUR), 0) << "the errors' offset was moved";
    std::map<std::string, int> esiti;
    std::istringstream righe(registrato(registro));
    for (std::string riga; std::getline(righe, riga);) {
        std::istringstream parole(riga);
        std::string chiamata;
        std::string nome;
        int errore = -1;
        if (parole >> chiamata >> nome >> errore && chiamata == "chiamata") {
            esiti[nome] = errore;
        }
    }
    for (const std::string& chiamata : consentite) {
        EXPECT_EQ(esiti.count(chiamata), 1U) << chiamata << " was not tried";
        EXPECT_EQ(esiti[chiamata], 0) << chiamata << " on the program's own descriptor";
    }
    for (const std::string& chiamata : rifiutate) {
        EXPECT_EQ(esiti.count(chiamata), 1U) << chiamata << " was not tried";
        EXPECT_EQ(esiti[chiamata], EPERM) << chiamata;
    }
    for (const auto& chiamate : {consentite, rifiutate}) {
        for (const std::string& chiamata : chiamate) {
            esiti.erase(chiamata);
        }
    }
    for (const auto& sconosciuta : esiti) {
        ADD_FAILURE() << "the library tried a call this test does not know: " << sconosciuta.first;
    }
}

// A failed check of the C library's still says what it is and ends the
// program by SIGABRT, fence or no fence: the library fails the stack check
// just before the first read, as a smashed frame would. The shell gives the
// status, 128 + SIGABRT, and may add its own word for it; no core is left.
TEST(Recinto, UnControlloFallitoDiceCosE) {
    FileTemporaneo in(caso("tipico", ".in"));
    FileTemporaneo out;
    FileTemporaneo err;
    const std::string comando = "ulimit -c 0; " + precaricata() + " TASTIERA_GUASTI=crollo " +
                                tastieraDinamica() + "; echo \"status $?\"";
    EXPECT_EQ(lancia(comando, in.fd(), out.fd(), err.fd()), 0);
    const std::string messaggio = "*** stack smashing detected ***: terminated\n";
    EXPECT_EQ(err.contenuto().substr(0, messaggio.size()), messaggio);
    const std::string uscita = out.contenuto();
    const std::string stato = "status " + std::to_string(128 + SIGABRT) + "\n";
    EXPECT_GE(uscita.size(), stato.size());
    EXPECT_EQ(uscita.substr(uscita.size() - std::min(uscita.size(), stato.size())), stato) << uscita;
}

}  // namespace

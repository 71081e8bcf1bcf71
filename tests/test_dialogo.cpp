// The program end to end through files and pipes: each case in dialoghi/ is an
// input (NAME.in) and the exact output it must give (NAME.out), exit status 0
// and nothing on standard error. Then the runs whose standard input or output
// is broken: each still goes through the whole dialogue and exits 0.
//
// With TASTIERA_WINDOWS=1 the command runs the Windows build: its CR LF line
// ends are read as newlines. Every other check holds for each build as it is.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <random>
#include <string>
#include <vector>

#include "Bordi.h"
#include "Comando.h"
#include "Dialoghi.h"
#include "Modello.h"
#include "Processo.h"
#include "Uscita.h"
#include "Visibile.h"

namespace {

// The output with the platform's line ends read as newlines.
std::string righe(std::string uscita) {
    if (windows()) {
        for (auto cr = uscita.find("\r\n"); cr != std::string::npos; cr = uscita.find("\r\n", cr)) {
            uscita.erase(cr, 1);
        }
    }
    return uscita;
}

class Dialogo : public ::testing::TestWithParam<std::string> {};

TEST_P(Dialogo, UscitaEsatta) {
    const Esito esito = esegui(comandoTastiera(), caso(GetParam(), ".in"));
    EXPECT_EQ(esito.stato, 0);
    EXPECT_EQ(visibile(righe(esito.uscita)), visibile(caso(GetParam(), ".out")));
    EXPECT_EQ(esito.errori, "");
}

INSTANTIATE_TEST_SUITE_P(Casi, Dialogo, ::testing::ValuesIn(nomiDeiCasi()),
                         [](const auto& info) { return info.param; });

// The inputs of Bordi.h whose change of byte falls nearest a chunk's or a
// block's edge: the output is the plain model's, and the shared file is
// left just past the bytes the model took.
class AiBordi : public ::testing::TestWithParam<Bordo> {};

TEST_P(AiBordi, ComeIlModello) {
    const std::string testo = GetParam().testo();
    Modello modello(testo);
    const std::string atteso = dialogoModello(modello);
    FileTemporaneo in(testo);
    FileTemporaneo out;
    FileTemporaneo err;
    EXPECT_EQ(lancia(comandoTastiera(), in.fd(), out.fd(), err.fd()), 0);
    EXPECT_EQ(visibile(righe(out.contenuto())), visibile(atteso));
    EXPECT_EQ(err.contenuto(), "");
    EXPECT_EQ(lseek(in.fd(), 0, SEEK_CUR), static_cast<off_t>(testo.size() - modello.resto().size()));
}

INSTANTIATE_TEST_SUITE_P(Casi, AiBordi, ::testing::ValuesIn(casiAiBordi(false)),
                         [](const auto& info) { return info.param.nome; });

// The program sets no locale and reads no argument: neither changes a byte.
TEST(Ambiente, LocaleEArgomentiNonContano) {
    const Esito conLocale =
        esegui("LC_ALL=C.UTF-8 LANG=it_IT.UTF-8 " + comandoTastiera(), caso("byte_alti", ".in"));
    EXPECT_EQ(conLocale.stato, 0);
    EXPECT_EQ(visibile(righe(conLocale.uscita)), visibile(caso("byte_alti", ".out")));
    EXPECT_EQ(conLocale.errori, "");

    const Esito conArgomenti = esegui(comandoTastiera() + " uno --due -h", caso("tipico", ".in"));
    EXPECT_EQ(conArgomenti.stato, 0);
    EXPECT_EQ(visibile(righe(conArgomenti.uscita)), visibile(caso("tipico", ".out")));
    EXPECT_EQ(conArgomenti.errori, "");
}

TEST(IngressoCasuale, DieciMegabyte) {
    std::mt19937 generatore(20261222);
    std::string dati(10 << 20, '\0');
    for (char& c : dati) {
        c = static_cast<char>(generatore());
    }
    const Esito esito = esegui(comandoTastiera(), dati);
    EXPECT_EQ(esito.stato, 0);
    EXPECT_EQ(erroreDiForma(righe(esito.uscita)), "");
    EXPECT_EQ(esito.errori, "");
}

#ifndef TASTIERA_SANITIZZATO  // the sanitizers reserve far more address space than the limit
// Under a 16 MiB limit on address space the program runs a dialogue, and keeps
// running on endless input until it is stopped: its memory does not grow.
TEST(MemoriaLimitata, IngressoSenzaFine) {
    const std::string limite = "ulimit -v 16384 && ";
    FileTemporaneo out;
    FileTemporaneo err;
    FileTemporaneo tipico(caso("tipico", ".in"));
    EXPECT_EQ(lancia(limite + comandoTastiera(), tipico.fd(), out.fd(), err.fd()), 0);
    EXPECT_EQ(visibile(righe(out.contenuto())), visibile(caso("tipico", ".out")));

    const std::string senzaFine[] = {
        limite + comandoTastiera() + " < /dev/zero",  // one endless word of 0 bytes
        "tr '\\0' '\\n' < /dev/zero | { " + limite + comandoTastiera() + "; }",  // endless empty lines
    };
    for (const std::string& comando : senzaFine) {
        SCOPED_TRACE(comando);
        EXPECT_EQ(lancia(comando, -1, out.fd(), err.fd(), std::chrono::seconds(3)), scaduto);
    }
    EXPECT_EQ(err.contenuto(), "");
}
#endif

// While the program waits for the code it is shut in: a seccomp filter
// (2, in /proc's words) under no_new_privs. Where the command runs it under
// an emulator or a tool, that process is not the program, and is passed by.
// Waits, ten seconds at most, until the program has asked for the code: it
// then waits for input.
void attendiLaPrimaRichiesta(const FileTemporaneo& out) {
    const auto scadenza = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (out.contenuto().find("Codice cliente: ") == std::string::npos &&
           std::chrono::steady_clock::now() < scadenza) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The number of seccomp filters a /proc/PID/status text names, or -1.
int filtri(const std::string& stato) {
    const std::string campo = "\nSeccomp_filters:\t";
    const std::size_t da = stato.find(campo);
    return da == std::string::npos ? -1 : std::atoi(stato.c_str() + da + campo.size());
}

TEST(Recinto, InVigoreMentreLegge) {
    if (windows()) {
        GTEST_SKIP() << "no such filter on Windows";
    }
    signal(SIGPIPE, SIG_IGN);
    int tubo[2] = {-1, -1};
    ASSERT_EQ(pipe(tubo), 0);
    FileTemporaneo out;
    FileTemporaneo err;
    const pid_t pid = avvia(comandoTastiera(), tubo[0], out.fd(), err.fd());
    close(tubo[0]);
    attendiLaPrimaRichiesta(out);
    const std::string processo = "/proc/" + std::to_string(pid);
    std::error_code errore;
    const std::string programma = std::filesystem::read_symlink(processo + "/exe", errore).filename();
    const std::string stato = leggiFile(processo + "/status");
    const std::string ingresso = caso("tipico", ".in");
    EXPECT_EQ(write(tubo[1], ingresso.data(), ingresso.size()), static_cast<ssize_t>(ingresso.size()));
    close(tubo[1]);
    EXPECT_EQ(attendiFine(pid), 0);
    EXPECT_EQ(visibile(righe(out.contenuto())), visibile(caso("tipico", ".out")));
    if (programma.rfind("tastiera", 0) != 0) {
        GTEST_SKIP() << "the command runs " << programma << ", not the program itself";
    }
    // A filter the program inherited counts for nothing: only one of its own.
    const int ereditati = filtri(leggiFile("/proc/self/status"));
    if (recintoAtteso()) {
        EXPECT_NE(stato.find("\nNoNewPrivs:\t1\n"), std::string::npos) << stato;
        EXPECT_NE(stato.find("\nSeccomp:\t2\n"), std::string::npos) << stato;
        EXPECT_EQ(filtri(stato), ereditati < 0 ? -1 : ereditati + 1) << stato;
    } else {
        EXPECT_EQ(filtri(stato), ereditati) << "a build that must not shut itself in did\n" << stato;
    }
}

// What one run writes when it echoes these three values.
std::string ecoDi(const std::string& codice, const std::string& nome, const std::string& telefono) {
    return "Inserimento nuovo cliente \n------------------------- \n"
           "Codice cliente: Nome Societa': Telefono: " +
           codice + "\n" + nome + "\n" + telefono + "\n\npremi Invio per continuare\n";
}

// One input shared by several runs in turn, as a shell loop over a file
// gives it: each run's echo, then what `cat` finds after the last one.
struct Condiviso {
    const char* nome;
    std::string ingresso;
    std::vector<std::string> echi;
    std::string resto;
};
// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for
void PrintTo(const Condiviso& caso, std::ostream* os) { *os << caso.nome; }

const Condiviso casiCondivisi[] = {
    {"DueClienti",
     "C1\nAlfa\n06\n\nC2\nBeta\n07\n\naltro\n",
     {ecoDi("C1", "Alfa", "06"), ecoDi("C2", "Beta", "07")},
     "altro\n"},
    {"TreClientiCrLf",
     "C1\r\nAlfa\r\n06\r\n\r\nC2\r\nBeta\r\n07\r\n\r\nC3\r\nGamma\r\n08\r\n\r\nfine\r\n",
     {ecoDi("C1", "Alfa", "06"), ecoDi("C2", "Beta", "07"), ecoDi("C3", "Gamma", "08")},
     "fine\r\n"},
    // The 40th byte of the name stays in the input, and every later read fails:
    // the next run starts from that byte.
    {"NomeDi40",
     "C1\nSocieta' Quaranta Caratteri Esatti 12345\n06\n\nC2\nBeta\n07\n\n",
     {ecoDi("C1", "Societa' Quaranta Caratteri Esatti 1234", ""), ecoDi("5", "06", "C2")},
     "eta\n07\n\n"},
    // 80 bytes of the code's line are dropped, the other 10 are the name.
    {"RestoOltre80",
     "C1 " + std::string(89, 'r') + "\nAlfa\n06\n\nC2\nBeta\n07\n\n",
     {ecoDi("C1", std::string(10, 'r'), "Alfa"), ecoDi("6", "", "C2")},
     "eta\n07\n\n"},
    {"FineAnticipata", "C1\nAlfa\n", {ecoDi("C1", "Alfa", ""), ecoDi("", "", "")}, ""},
};

// Runs the program once per expected echo, then `cat`, all on `ingresso`.
void verificaCondiviso(int ingresso, const std::vector<std::string>& echi, const std::string& resto) {
    FileTemporaneo err;
    for (std::size_t i = 0; i < echi.size(); ++i) {
        SCOPED_TRACE("run " + std::to_string(i + 1));
        FileTemporaneo out;
        EXPECT_EQ(lancia(comandoTastiera(), ingresso, out.fd(), err.fd()), 0);
        EXPECT_EQ(visibile(righe(out.contenuto())), visibile(echi[i]));
    }
    FileTemporaneo dopo;
    EXPECT_EQ(lancia("exec cat", ingresso, dopo.fd(), err.fd()), 0);
    EXPECT_EQ(visibile(dopo.contenuto()), visibile(resto));
    EXPECT_EQ(err.contenuto(), "");
}

class IngressoCondiviso : public ::testing::TestWithParam<Condiviso> {};

// From a file each run leaves the offset just past the last byte it took.
TEST_P(IngressoCondiviso, DaUnFile) {
    FileTemporaneo file(GetParam().ingresso);
    verificaCondiviso(file.fd(), GetParam().echi, GetParam().resto);
}

// Through a pipe what the first run read ahead is gone: the others get nothing.
TEST_P(IngressoCondiviso, DaUnTubo) {
    int tubo[2] = {-1, -1};
    ASSERT_EQ(pipe(tubo), 0);
    const std::string& dati = GetParam().ingresso;
    ASSERT_EQ(write(tubo[1], dati.data(), dati.size()), static_cast<ssize_t>(dati.size()));
    close(tubo[1]);
    std::vector<std::string> echi(GetParam().echi.size(), ecoDi("", "", ""));
    echi[0] = GetParam().echi[0];
    verificaCondiviso(tubo[0], echi, "");
    close(tubo[0]);
}

INSTANTIATE_TEST_SUITE_P(Casi, IngressoCondiviso, ::testing::ValuesIn(casiCondivisi),
                         [](const auto& info) { return std::string(info.param.nome); });

// More blank CR LF lines than a block holds before the first customer: the
// file is still left just past the last byte the dialogue took. (Too long
// for a pipe written before the run.)
TEST(IngressoCondiviso, RigheCrLfPerPiuBlocchi) {
    std::string righe;
    for (int i = 0; i < 40000; ++i) {
        righe += "\r\n";
    }
    FileTemporaneo file(righe + "C1\r\nAlfa\r\n06\r\n\r\naltro\r\n");
    verificaCondiviso(file.fd(), {ecoDi("C1", "Alfa", "06")}, "altro\r\n");
}

// Shared files longer than one 64 KiB block, where a run's last read stops
// in the middle of the file: each run hands back the rest of its block, and
// so leaves the offset just past what it took, counted from there and not
// from the file's end.
TEST(IngressoCondiviso, FilePiuLungoDiUnBlocco) {
    std::string riempitivo;
    for (int i = 0; riempitivo.size() < 120000; ++i) {
        riempitivo += "riga di riempimento " + std::to_string(i) + "\n";
    }
    const std::string dueClienti = "C1\nAlfa\n06\n\nC2\nBeta\n07\n\n";
    const struct {
        const char* nome;
        std::string ingresso;
    } casi[] = {
        {"both customers in the first block", dueClienti + riempitivo},
        {"both in the second block, after 80000 blank lines",
         std::string(80000, '\n') + dueClienti + riempitivo},
        {"the first customer across the blocks' edge", std::string(65530, ' ') + dueClienti + riempitivo},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        FileTemporaneo file(c.ingresso);
        verificaCondiviso(file.fd(), {ecoDi("C1", "Alfa", "06"), ecoDi("C2", "Beta", "07")}, riempitivo);
    }
}

// With no input at all every reader fails, so this is the output of every
// run whose standard input cannot be read.
std::string uscitaSenzaIngresso() { return caso("fine_subito", ".out"); }

TEST(IngressoGuasto, ChiusoODirectory) {
    for (const bool directory : {false, true}) {
        SCOPED_TRACE(directory ? "a directory" : "closed");
        const int ingresso = directory ? open("/", O_RDONLY) : -1;
        FileTemporaneo out;
        FileTemporaneo err;
        EXPECT_EQ(lancia(comandoTastiera(), ingresso, out.fd(), err.fd()), 0);
        EXPECT_EQ(visibile(righe(out.contenuto())), visibile(uscitaSenzaIngresso()));
        EXPECT_EQ(err.contenuto(), "");
        if (ingresso >= 0) {
            close(ingresso);
        }
    }
}

TEST(UscitaGuasta, PipeChiusaODiscoPieno) {
    for (const bool pieno : {false, true}) {
        SCOPED_TRACE(pieno ? "/dev/full" : "a pipe nobody reads");
        int tubo[2] = {-1, -1};
        ASSERT_EQ(pipe(tubo), 0);
        close(tubo[0]);
        const int uscita = pieno ? open("/dev/full", O_WRONLY) : tubo[1];
        ASSERT_GE(uscita, 0);
        FileTemporaneo in("C12\nAlfa\n06\n\n");
        FileTemporaneo err;
        EXPECT_EQ(lancia(comandoTastiera(), in.fd(), uscita, err.fd()), 0);
        EXPECT_EQ(err.contenuto(), "");
        if (pieno) {
            close(uscita);
        }
        close(tubo[1]);
    }
}

// A pipe whose end handed to the program was made non-blocking by whoever
// started it: a read or write that finds it empty or full is told "not now".
struct TuboNonBloccante {
    explicit TuboNonBloccante(int latoNonBloccante) {
        if (pipe(fd) != 0 || fcntl(fd[latoNonBloccante], F_SETFL, O_NONBLOCK) != 0) {
            ADD_FAILURE() << "no pipe";
        }
    }
    ~TuboNonBloccante() {
        chiudi(0);
        chiudi(1);
    }
    TuboNonBloccante(const TuboNonBloccante&) = delete;
    TuboNonBloccante& operator=(const TuboNonBloccante&) = delete;
    void chiudi(int lato) {
        if (fd[lato] >= 0) {
            close(fd[lato]);
            fd[lato] = -1;
        }
    }
    int fd[2] = {-1, -1};
};

// The input reaches a non-blocking pipe in pieces: the program waits for each
// one. The pieces also end a read in CR where an earlier, longer read had a
// line end in the next byte, which must not join with it.
TEST(NonBloccante, IngressoAPezziLenti) {
    signal(SIGPIPE, SIG_IGN);  // a program that ended early fails the test, not this process
    TuboNonBloccante tubo(0);
    FileTemporaneo out;
    FileTemporaneo err;
    const pid_t pid = avvia(comandoTastiera(), tubo.fd[0], out.fd(), err.fd());
    tubo.chiudi(0);
    for (const std::string pezzo : {"C12\nAlfa\n", "06\r", "X\n\n"}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(write(tubo.fd[1], pezzo.data(), pezzo.size()), static_cast<ssize_t>(pezzo.size()));
    }
    tubo.chiudi(1);
    EXPECT_EQ(attendiFine(pid), 0);
    EXPECT_EQ(
        visibile(righe(out.contenuto())),
        visibile("Inserimento nuovo cliente \n------------------------- \n"
                 "Codice cliente: Nome Societa': Telefono: C12\nAlfa\n06\n\npremi Invio per continuare\n"));
    EXPECT_EQ(err.contenuto(), "");
}

// The processor time the children this process has waited for have used.
std::chrono::microseconds tempoDeiFigli() {
    rusage uso{};
    getrusage(RUSAGE_CHILDREN, &uso);
    return std::chrono::seconds(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
           std::chrono::microseconds(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec);
}

// Standard output is a non-blocking pipe that is already full when the program
// starts, and is drained only after two seconds, then slowly: every byte
// arrives once, in order, and the program has waited without spinning (its
// processor time is that of a plain run, give or take half a second).
TEST(NonBloccante, UscitaSuTuboPieno) {
    const auto primaDelSolito = tempoDeiFigli();
    EXPECT_EQ(esegui(comandoTastiera(), caso("tipico", ".in")).stato, 0);
    const auto solito = tempoDeiFigli() - primaDelSolito;
    TuboNonBloccante tubo(1);
    std::string riempimento;
    const std::string blocco(512, '=');
    for (ssize_t n = 0; (n = write(tubo.fd[1], blocco.data(), blocco.size())) > 0;) {
        riempimento.append(blocco, 0, static_cast<std::size_t>(n));
    }
    FileTemporaneo in(caso("tipico", ".in"));
    FileTemporaneo err;
    const auto prima = tempoDeiFigli();
    const pid_t pid = avvia(comandoTastiera(), in.fd(), tubo.fd[1], err.fd());
    tubo.chiudi(1);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::string arrivato;
    char pezzo[1024];
    for (ssize_t n = 0; (n = read(tubo.fd[0], pezzo, sizeof pezzo)) > 0;) {
        arrivato.append(pezzo, static_cast<std::size_t>(n));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(attendiFine(pid), 0);
    EXPECT_LT(tempoDeiFigli() - prima, solito + std::chrono::milliseconds(500))
        << "the program spent its wait on the processor; a plain run takes " << solito.count() << " us";
    ASSERT_GE(arrivato.size(), riempimento.size());
    EXPECT_EQ(arrivato.substr(0, riempimento.size()), riempimento);
    EXPECT_EQ(visibile(righe(arrivato.substr(riempimento.size()))), visibile(caso("tipico", ".out")));
    EXPECT_EQ(err.contenuto(), "");
}

// The program waits for input on a non-blocking pipe, is stopped and continued
// (Ctrl-Z, then fg), and only then gets its answers: the wait is taken up
// again where it was, and the dialogue goes on as if nothing had happened.
TEST(NonBloccante, FermatoERipresoMentreAttende) {
    signal(SIGPIPE, SIG_IGN);
    TuboNonBloccante tubo(0);
    FileTemporaneo out;
    FileTemporaneo err;
    const pid_t pid = avvia(comandoTastiera(), tubo.fd[0], out.fd(), err.fd());
    tubo.chiudi(0);
    attendiLaPrimaRichiesta(out);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // into the wait
    EXPECT_EQ(kill(pid, SIGSTOP), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(kill(pid, SIGCONT), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::string ingresso = caso("tipico", ".in");
    EXPECT_EQ(write(tubo.fd[1], ingresso.data(), ingresso.size()), static_cast<ssize_t>(ingresso.size()));
    tubo.chiudi(1);
    EXPECT_EQ(attendiFine(pid), 0);
    EXPECT_EQ(visibile(righe(out.contenuto())), visibile(caso("tipico", ".out")));
    EXPECT_EQ(err.contenuto(), "");
}

}  // namespace

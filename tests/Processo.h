// Runs the program as a separate process, POSIX only. Every wait is bounded:
// a run that does not end by itself is killed and reported as such, and
// whatever a test started ends with the test, however the test ends.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/personality.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

constexpr int uccisoDaSegnale = -1;
constexpr int scaduto = -2;

// `testo` as one word of the shell, whatever it holds (spaces, quotes, $):
// in single quotes, each single quote in it closed, escaped and opened again.
inline std::string parolaDellaShell(const std::string& testo) {
    std::string parola = "'";
    for (const char c : testo) {
        parola += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return parola + "'";
}

// The write end of the pipe to this test process's keeper, started at the
// first call: a process of its own, out of this one's tree and session, so
// that neither CTest ending a test at its time limit nor Ctrl-C ends it too.
// It reads the process groups that this process starts and ends from the
// pipe, which only this process can write to; when the pipe closes, because
// this process has ended in whatever way, it kills every group still
// running, with all the group started, and ends.
inline int scritturaCustode() {
    static const int scrittura = [] {
        int tubo[2] = {-1, -1};
        if (pipe(tubo) != 0 || fcntl(tubo[1], F_SETFD, FD_CLOEXEC) != 0) {
            std::perror("keeper's pipe");
            std::abort();
        }
        const pid_t figlio = fork();
        if (figlio == 0) {
            close(tubo[1]);
            if (fork() != 0) {
                _exit(0);  // the keeper is the grandchild, adopted by init
            }
            setsid();
            // It holds nothing of this process's but its own pipe: no pipe
            // that CTest or a test waits on to close.
            dup2(tubo[0], 3);
            close_range(4, ~0U, 0);
            const int nulla = open("/dev/null", O_RDWR);
            for (int i = 0; i < 3; ++i) {
                dup2(nulla, i);
            }
            close(nulla);
            std::set<pid_t> gruppi;
            pid_t voce = 0;
            while (read(3, &voce, sizeof voce) == static_cast<ssize_t>(sizeof voce)) {
                if (voce > 0) {
                    gruppi.insert(voce);
                } else {
                    gruppi.erase(-voce);
                }
            }
            for (const pid_t g : gruppi) {
                kill(-g, SIGKILL);
            }
            _exit(0);
        }
        close(tubo[0]);
        waitpid(figlio, nullptr, 0);
        return tubo[1];
    }();
    return scrittura;
}

// Tells the keeper that the process group `gruppo` was started (`vivo`) or has ended.
inline void custode(pid_t gruppo, bool vivo) {
    const pid_t voce = vivo ? gruppo : -gruppo;
    if (write(scritturaCustode(), &voce, sizeof voce) != static_cast<ssize_t>(sizeof voce)) {
        std::perror("keeper");
    }
}

// After the first process of group `gruppo` has ended: once the group is
// empty the keeper forgets it; what the process left running stays in the
// keeper's care, to end with the test.
inline void gruppoFinito(pid_t gruppo) {
    if (kill(-gruppo, 0) != 0 && errno == ESRCH) {
        custode(gruppo, false);
    }
}

// Whether TASTIERA_WINDOWS=1 says that the command runs the Windows build.
inline bool windows() {
    const char* valore = std::getenv("TASTIERA_WINDOWS");
    return valore != nullptr && std::string(valore) == "1";
}

// Whether the program the command runs must shut itself in: 0 or 1 in
// TASTIERA_RECINTO_ATTESO, set beside a TASTIERA_COMANDO, otherwise
// what tests/CMakeLists.txt decided of the program built here
// (TASTIERA_RECINTO_ATTESO at build time). Never the program's own code's
// view, so that a fence gone from the program fails the tests.
inline bool recintoAtteso() {
    const char* atteso = std::getenv("TASTIERA_RECINTO_ATTESO");
    if (atteso != nullptr && *atteso != '\0') {
        return std::string(atteso) != "0";
    }
    return TASTIERA_RECINTO_ATTESO != 0;
}

// Debian's Wine starts every Windows process from a loader at 0x7d000000,
// with no preloader to keep its addresses free, and the kernel puts that
// process's heap at a random place up to 1 GiB above the loader. About once
// in 5000 starts the heap lands on 0x7ffe0000, where Windows processes must
// map the page they share with the system, and that process cannot start
// ("failed to map the shared user data": Wine exits 1 saying nothing, or
// its start.exe says "ShellExecuteEx failed: Internal error."). Without
// address randomisation the heap begins just past the loader, far below.
// Only Wine's runs go without it: the program natively runs as shipped.
inline void senzaIndirizziCasuali() {
    const int attuale = personality(0xffffffff);
    if (attuale != -1) {
        personality(static_cast<unsigned long>(attuale) | ADDR_NO_RANDOMIZE);
    }
}

// Starts `comando` through /bin/sh with `ingresso`, `uscita` and `errori` as
// its standard input, output and error (-1: closed; otherwise a descriptor
// above 2), in a process group of its own, in the keeper's care. Returns its
// pid, or -1.
inline pid_t avvia(const std::string& comando, int ingresso, int uscita, int errori) {
    scritturaCustode();  // started first, so that the program never holds its pipe
    const pid_t pid = fork();
    if (pid > 0) {
        setpgid(pid, pid);  // here too, so that the group exists before the keeper hears of it
        custode(pid, true);
    }
    if (pid == 0) {
        setpgid(0, 0);
        signal(SIGPIPE, SIG_DFL);  // as a shell would start it, whatever this process ignores
        if (windows()) {
            senzaIndirizziCasuali();
        }
        const int fd[] = {ingresso, uscita, errori};
        for (int i = 0; i < 3; ++i) {
            if (fd[i] < 0) {
                close(i);
            } else {
                dup2(fd[i], i);
            }
        }
        execl("/bin/sh", "sh", "-c", comando.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Waits for what avvia() started: its exit status; uccisoDaSegnale when a
// signal ended it; scaduto when it was still running after `limite`, and was
// then killed with all it started.
inline int attendiFine(pid_t pid, std::chrono::seconds limite = std::chrono::seconds(30)) {
    if (pid < 0) {
        return uccisoDaSegnale;
    }
    const auto scadenza = std::chrono::steady_clock::now() + limite;
    int stato = 0;
    while (waitpid(pid, &stato, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > scadenza) {
            kill(-pid, SIGKILL);
            waitpid(pid, &stato, 0);
            gruppoFinito(pid);
            return scaduto;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    gruppoFinito(pid);
    return WIFEXITED(stato) ? WEXITSTATUS(stato) : uccisoDaSegnale;
}

// Whether this build's programs run under an emulator, as configuring it
// found (CMakeLists.txt): in a root of another architecture, qemu-user
// through binfmt_misc, which sets no seccomp filter.
inline bool sottoEmulatore() { return TASTIERA_EMULATO != 0; }

// Everything a file holds, read from its start whatever its offset.
inline std::string contenutoDi(int fd) {
    std::string testo;
    char blocco[4096];
    ssize_t n = 0;
    for (off_t da = 0; (n = pread(fd, blocco, sizeof blocco, da)) > 0; da += n) {
        testo.append(blocco, static_cast<std::size_t>(n));
    }
    return testo;
}

// The size of the regular file open as `fd`, or -1.
inline off_t dimensioneDi(int fd) {
    struct stat file {};
    return fd >= 0 && fstat(fd, &file) == 0 && S_ISREG(file.st_mode) ? file.st_size : -1;
}

// The program writes its title first and always exits 0. Under Wine, a run
// that exited with another status and left no title in its output file was
// never the program's: Wine failed to start it. That stops the test with
// Wine's own words instead of a dialogue that looks wrong.
inline void controllaAvvioWine(int stato, int uscita, int errori) {
    if (!windows() || stato <= 0 || dimensioneDi(uscita) < 0 ||
        contenutoDi(uscita).find("Inserimento nuovo cliente") != std::string::npos) {
        return;
    }
    const std::string detto = dimensioneDi(errori) >= 0 ? contenutoDi(errori) : "";
    throw std::runtime_error("Wine did not start the program (exit status " + std::to_string(stato) +
                             ", no output); Wine said: " + (detto.empty() ? "nothing" : detto));
}

// What was written to the regular file `fd` past its first `da` bytes.
inline std::string scrittoDopo(int fd, off_t da) {
    const std::string testo = contenutoDi(fd);
    return testo.size() > static_cast<std::size_t>(da) ? testo.substr(static_cast<std::size_t>(da)) : "";
}

// Cuts the regular file `fd` back to its first `lunghezza` bytes, its offset there.
inline void ripristina(int fd, off_t lunghezza) {
    if (ftruncate(fd, lunghezza) != 0 || lseek(fd, lunghezza, SEEK_SET) != lunghezza) {
        std::perror("cutting an output file back");
    }
}

// Runs `comando` as avvia() starts it and waits for it as attendiFine() does.
// Under Wine, a process that cannot start for want of its address (see
// senzaIndirizziCasuali(), which a kernel or a container may not allow)
// ends the run with exit status 1 and nothing written, or only start.exe's
// words for it. Such a run, its output and errors in files and its input in
// a file or none, is run again from the same place, up to three times, each
// time said on standard error. The program always writes its title first
// and exits 0, so none of its faults looks so.
inline int lancia(const std::string& comando, int ingresso, int uscita, int errori,
                  std::chrono::seconds limite = std::chrono::seconds(30)) {
    static const std::string detteDaStart =
        "Application could not be started, or no application associated with the specified file.\n"
        "ShellExecuteEx failed: Internal error.\r\n\n";
    const off_t da = ingresso >= 0 ? lseek(ingresso, 0, SEEK_CUR) : 0;
    const off_t scritto = dimensioneDi(uscita);
    const off_t detto = dimensioneDi(errori);
    for (int volta = 1;; ++volta) {
        const int stato = attendiFine(avvia(comando, ingresso, uscita, errori), limite);
        const bool forseNonAvviato = windows() && stato == 1 && da >= 0 && scritto >= 0 && detto >= 0;
        std::string nuovo = forseNonAvviato ? scrittoDopo(uscita, scritto) : "";
        if (forseNonAvviato && errori != uscita) {
            nuovo += scrittoDopo(errori, detto);
        }
        if (!forseNonAvviato || !(nuovo.empty() || nuovo == detteDaStart) || volta > 3) {
            controllaAvvioWine(stato, uscita, errori);
            return stato;
        }
        std::fprintf(stderr, "Wine exited 1 before the program started: running it again (%d of 3): %s\n",
                     volta, comando.c_str());
        if (!nuovo.empty()) {  // start.exe's words go, and the next run writes where they began
            ripristina(uscita, scritto);
            ripristina(errori, detto);
        }
        if (ingresso >= 0) {
            lseek(ingresso, da, SEEK_SET);
        }
    }
}

// A temporary file, removed when it goes.
class FileTemporaneo {
public:
    explicit FileTemporaneo(const std::string& contenuto = "") {
        fd_ = mkstemp(nome_);
        if (fd_ < 0 ||
            write(fd_, contenuto.data(), contenuto.size()) != static_cast<ssize_t>(contenuto.size())) {
            std::perror("temporary file");
            std::abort();
        }
        lseek(fd_, 0, SEEK_SET);
    }
    ~FileTemporaneo() {
        close(fd_);
        unlink(nome_);
    }
    FileTemporaneo(const FileTemporaneo&) = delete;
    FileTemporaneo& operator=(const FileTemporaneo&) = delete;

    int fd() const { return fd_; }
    const char* nome() const { return nome_; }
    std::string contenuto() const { return contenutoDi(fd_); }

private:
    char nome_[32] = "/tmp/tastiera-XXXXXX";
    int fd_ = -1;
};

struct Esito {
    int stato;
    std::string uscita;
    std::string errori;
};

// One run of `comando` with `ingresso` as its whole standard input.
inline Esito esegui(const std::string& comando, const std::string& ingresso) {
    FileTemporaneo in(ingresso);
    FileTemporaneo out;
    FileTemporaneo err;
    const int stato = lancia(comando, in.fd(), out.fd(), err.fd());
    return {stato, out.contenuto(), err.contenuto()};
}

// The first process of the virtual machine .ci/vm boots, on a kernel of the
// programs' own architecture, with nothing else there: for each program in
// /programmi (the archive's, and the glibc build's where there is one), the
// end-to-end table's cases of /casi, each within 10 seconds, and its status
// while it waits for the code; then the filter's answers to calls in and out
// of its list (/bin/prova_recinto). Each check writes "ok NAME" or
// "errore NAME ..." on the console; then "vm: fine", and the machine stops.
// Built as the program is, so with no C++ runtime: fixed buffers only.
#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/reboot.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// This run's files: a folder made in /tmp as the machine starts.
char lavoro[] = "/tmp/init.XXXXXX";

// File `nome` in that folder, written in `dove`.
const char* inLavoro(char (&dove)[64], const char* nome) {
    std::snprintf(dove, sizeof dove, "%s/%s", lavoro, nome);
    return dove;
}

// `testo` to descriptor `fd`, the console's output where none is said; there
// is nothing to do if it cannot be written.
void scrivi(const char* testo, int fd = STDOUT_FILENO) {
    [[maybe_unused]] const ssize_t scritti = ::write(fd, testo, std::strlen(testo));
}

void riga(const char* esito, const char* programma, const char* nome, const char* resto = "") {
    char testo[1024];
    std::snprintf(testo, sizeof testo, "%.16s %.127s %.127s%s%.300s\n", esito, programma, nome,
                  *resto != '\0' ? " " : "", resto);
    scrivi(testo);
}

void dormi(long millisecondi) {
    const timespec t{millisecondi / 1000, (millisecondi % 1000) * 1000000};
    ::nanosleep(&t, nullptr);
}

// Waits up to `secondi` for `figlio`; true if it exited with status 0. One
// still running then is killed.
bool finitoBene(pid_t figlio, int secondi) {
    int stato = 0;
    for (int passo = 0; passo < secondi * 100; ++passo) {
        if (::waitpid(figlio, &stato, WNOHANG) == figlio) {
            return WIFEXITED(stato) && WEXITSTATUS(stato) == 0;
        }
        dormi(10);
    }
    ::kill(figlio, SIGKILL);
    ::waitpid(figlio, &stato, 0);
    return false;
}

// Starts `programma` with standard input from `ingresso`, output to
// `uscita` and errors to `errori` (each opened here, null for the console's).
pid_t avvia(const char* programma, const char* ingresso, const char* uscita, const char* errori) {
    const pid_t figlio = ::fork();
    if (figlio == 0) {
        const struct {
            const char* file;
            int flags, fd;
        } flussi[] = {{ingresso, O_RDONLY, 0},
                      {uscita, O_WRONLY | O_CREAT | O_TRUNC, 1},
                      {errori, O_WRONLY | O_CREAT | O_TRUNC, 2}};
        for (const auto& f : flussi) {
            if (f.file != nullptr) {
                const int fd = ::open(f.file, f.flags, 0600);
                if (fd < 0 || ::dup2(fd, f.fd) < 0) {
                    ::_exit(126);
                }
                ::close(fd);
            }
        }
        char* const argomenti[] = {const_cast<char*>(programma), nullptr};
        ::execv(programma, argomenti);
        ::_exit(127);
    }
    return figlio;
}

// The whole of file `nome` in `dove`, at most `spazio` bytes; its length, or
// -1 where it cannot be read or is longer.
long leggiTutto(const char* nome, char* dove, long spazio) {
    const int fd = ::open(nome, O_RDONLY);
    if (fd < 0) {
        return -1;
    }
    long n = 0;
    for (;;) {
        const ssize_t letti = ::read(fd, dove + n, static_cast<std::size_t>(spazio - n));
        if (letti <= 0) {
            ::close(fd);
            return letti == 0 && n < spazio ? n : -1;
        }
        n += letti;
    }
}

bool stessiByte(const char* a, const char* b) {
    static char primo[1 << 16];
    static char secondo[1 << 16];
    const long n = leggiTutto(a, primo, sizeof primo);
    return n >= 0 && leggiTutto(b, secondo, sizeof secondo) == n && std::memcmp(primo, secondo, n) == 0;
}

// The names in folder `cartella` ending in `fine`, but hidden ones, sorted, in `nomi`; how many.
int elenca(const char* cartella, const char* fine, char (*nomi)[128], int spazio) {
    int n = 0;
    DIR* d = ::opendir(cartella);
    if (d == nullptr) {
        return 0;
    }
    while (const dirent* voce = ::readdir(d)) {
        const std::size_t lunghezza = std::strlen(voce->d_name);
        if (n < spazio && voce->d_name[0] != '.' && lunghezza > std::strlen(fine) && lunghezza < 128 &&
            std::strcmp(voce->d_name + lunghezza - std::strlen(fine), fine) == 0) {
            std::strcpy(nomi[n++], voce->d_name);
        }
    }
    ::closedir(d);
    std::qsort(nomi, static_cast<std::size_t>(n), sizeof nomi[0], [](const void* a, const void* b) {
        return std::strcmp(static_cast<const char*>(a), static_cast<const char*>(b));
    });
    return n;
}

// The value of field `campo` ("Seccomp:") in the status file `file`, or -1.
long valore(const char* file, const char* campo) {
    static char testo[8192];
    const long n = leggiTutto(file, testo, sizeof testo - 1);
    if (n < 0) {
        return -1;
    }
    testo[n] = '\0';
    const std::size_t lunghezza = std::strlen(campo);
    for (const char* r = testo; r != nullptr; r = std::strchr(r, '\n')) {
        r += *r == '\n' ? 1 : 0;
        if (std::strncmp(r, campo, lunghezza) == 0) {
            return std::strtol(r + lunghezza, nullptr, 10);
        }
    }
    return -1;
}

// The table's cases for `programma`, labelled `etichetta`.
void casi(const char* programma, const char* etichetta) {
    static char nomi[256][128];
    const int n = elenca("/casi", ".in", nomi, 256);
    char uscita[64];
    char errori[64];
    inLavoro(uscita, "uscita");
    inLavoro(errori, "errori");
    for (int i = 0; i < n; ++i) {
        char ingresso[160];
        char attesa[160];
        std::snprintf(ingresso, sizeof ingresso, "/casi/%.127s", nomi[i]);
        std::snprintf(attesa, sizeof attesa, "/casi/%.*s.out", static_cast<int>(std::strlen(nomi[i]) - 3),
                      nomi[i]);
        const bool bene = finitoBene(avvia(programma, ingresso, uscita, errori), 10) &&
                          stessiByte(uscita, attesa) && stessiByte(errori, "/dev/null");
        attesa[std::strlen(attesa) - 4] = '\0';
        riga(bene ? "ok" : "errore", etichetta, attesa + 6);
    }
}

// While it waits for the code: no new privileges, a filter in force, and
// exactly one filter more than this process has.
void inVigoreMentreLegge(const char* programma, const char* etichetta) {
    char codice[64];
    char uscita[64];
    inLavoro(codice, "codice");
    inLavoro(uscita, "uscita");
    ::unlink(codice);
    ::mkfifo(codice, 0600);
    // Opened for reading and writing, the pipe waits for no one, so neither
    // this open nor the program's blocks.
    const int scrittura = ::open(codice, O_RDWR | O_CLOEXEC);
    const pid_t figlio = avvia(programma, codice, uscita, nullptr);
    dormi(1000);
    char stato[64];
    std::snprintf(stato, sizeof stato, "/proc/%d/status", static_cast<int>(figlio));
    const long privilegi = valore(stato, "NoNewPrivs:");
    const long seccomp = valore(stato, "Seccomp:");
    const long filtri = valore(stato, "Seccomp_filters:");
    const long propri = valore("/proc/self/status", "Seccomp_filters:");
    scrivi("C1\nAlfa\n06\n\n", scrittura);
    ::close(scrittura);
    finitoBene(figlio, 10);
    char resto[128];
    std::snprintf(resto, sizeof resto, "NoNewPrivs: %ld Seccomp: %ld Seccomp_filters: %ld", privilegi,
                  seccomp, filtri);
    const bool bene = privilegi == 1 && seccomp == 2 && propri >= 0 && filtri == propri + 1;
    riga(bene ? "ok" : "errore", etichetta, "in-vigore-mentre-legge", bene ? "" : resto);
}

}  // namespace

int main() {
    ::mount("proc", "/proc", "proc", 0, nullptr);
    ::mount("dev", "/dev", "devtmpfs", 0, nullptr);
    ::mount("tmp", "/tmp", "tmpfs", 0, nullptr);
    const int console = ::open("/dev/console", O_RDWR);
    for (int fd = 0; fd < 3 && console >= 0; ++fd) {
        ::dup2(console, fd);
    }
    utsname sistema{};
    ::uname(&sistema);
    char testo[256];
    // On a line of its own: the kernel may still be writing its banner.
    std::snprintf(testo, sizeof testo, "\nvm: %s %s\n", sistema.machine, sistema.release);
    scrivi(testo);
    if (::mkdtemp(lavoro) == nullptr) {
        scrivi("errore lavoro\n");
    }

    static char programmi[8][128];
    const int n = elenca("/programmi", "", programmi, 8);
    for (int i = 0; i < n; ++i) {
        char percorso[160];
        std::snprintf(percorso, sizeof percorso, "/programmi/%.127s", programmi[i]);
        casi(percorso, programmi[i]);
        inVigoreMentreLegge(percorso, programmi[i]);
    }
    finitoBene(avvia("/bin/prova_recinto", "/dev/null", nullptr, nullptr), 10);
    scrivi("vm: fine\n");
    ::sync();
    ::reboot(RB_POWER_OFF);
    return 0;
}

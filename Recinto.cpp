// The filter's program, composed from an architecture's description.
#include "Recinto.h"

#ifdef __linux__
#include <sys/syscall.h>

#include <csignal>
#endif

namespace recinto {

namespace {

// Classic BPF, as the kernel's seccomp filters take it (linux/filter.h).
constexpr std::uint16_t carica = 0x20;      // BPF_LD | BPF_W | BPF_ABS: a word of what the filter sees
constexpr std::uint16_t seUguale = 0x15;    // BPF_JMP | BPF_JEQ | BPF_K
constexpr std::uint16_t seMaggiore = 0x25;  // BPF_JMP | BPF_JGT | BPF_K
constexpr std::uint16_t rendi = 0x06;       // BPF_RET | BPF_K

// Where the low and the high 32 bits of argument `i` lie, in `a`'s byte
// order, which the description says rather than this build, so that a test
// on any machine composes the very program that architecture's kernel runs.
constexpr std::uint32_t basso(const Architettura& a, std::uint32_t i) {
    return posizioneArgomenti + 8 * i + (a.altoPrima ? 4 : 0);
}
constexpr std::uint32_t alto(const Architettura& a, std::uint32_t i) { return basso(a, i) ^ 4U; }

}  // namespace

std::size_t componi(const Architettura& a, std::uint32_t processo, Istruzione (&filtro)[lunghezzaMassima]) {
    std::size_t n = 0;
    const auto metti = [&filtro, &n](std::uint16_t codice, std::uint8_t seVero, std::uint8_t seFalso,
                                     std::uint32_t k) {
        filtro[n++] = {codice, seVero, seFalso, k};
    };
    metti(carica, 0, 0, posizioneArchitettura);
    metti(seUguale, 1, 0, a.audit);
    metti(rendi, 0, 0, rifiuta);
    metti(carica, 0, 0, posizioneNumero);
    // The allowed calls, each with the values its first arguments must have,
    // or none to check: poll's descriptors lie in memory, where the filter
    // cannot look, and a wait reads and writes nothing.
    const struct {
        std::uint32_t numero;
        std::uint32_t quanti;  // arguments checked
        std::uint32_t valori[3];
    } ammesse[] = {
        {a.read, 1, {0}},          {a.write, 1, {1}},    {a.lseek, 1, {0}},
        {a.poll, 0, {}},           {a.exitGroup, 0, {}}, {a.exit, 0, {}},
        {a.restartSyscall, 0, {}}, {a.writev, 1, {2}},   {a.rtSigprocmask, 1, {a.sigUnblock}},
        {a.getpid, 0, {}},         {a.gettid, 0, {}},    {a.tgkill, 3, {processo, processo, sigAbrt}}};
    // Numbers past the largest allowed one (most of the kernel's on arm64
    // and riscv64, about half on amd64, two fifths on i386) are refused at
    // once: as the filter is set, the kernel runs it for every number to
    // learn which calls it always allows, and a short path for those numbers
    // makes that, and so the program's start, quicker. Another ABI's numbers
    // (x32's, with bit 30 set) lie past it too.
    std::uint32_t massimo = 0;
    for (const auto& c : ammesse) {
        massimo = c.numero > massimo ? c.numero : massimo;
    }
    metti(seMaggiore, 0, 1, massimo);
    metti(rendi, 0, 0, rifiuta);
    for (const auto& c : ammesse) {
        // Past this call's checks: its allowing and its refusing return.
        metti(seUguale, 0, static_cast<std::uint8_t>(4 * c.quanti + (c.quanti > 0 ? 2 : 1)), c.numero);
        for (std::uint32_t i = 0; i < c.quanti; ++i) {
            // The whole argument must be the value, both halves where
            // arguments are 64 bits wide; a mismatch jumps to the refusal.
            const auto resto = static_cast<std::uint8_t>(4 * (c.quanti - 1 - i) + 1);
            metti(carica, 0, 0, alto(a, i));
            metti(seUguale, 0, static_cast<std::uint8_t>(resto + 2), 0);
            metti(carica, 0, 0, basso(a, i));
            metti(seUguale, 0, resto, c.valori[i]);
        }
        metti(rendi, 0, 0, consenti);
        if (c.quanti > 0) {
            metti(rendi, 0, 0, rifiuta);
        }
    }
    metti(rendi, 0, 0, rifiuta);
    return n;
}

#ifdef TASTIERA_DESCRITTA
constexpr const Architettura* questa = &TASTIERA_DESCRITTA;
// The numbers written above are the C library's: where offsets are 32 bits
// wide it moves them by _llseek, and where there is no poll it waits by
// ppoll.
constexpr bool comeNellaLibreriaC(const Architettura& a) {
    return a.read == SYS_read && a.write == SYS_write &&
#if UINTPTR_MAX == 0xffffffffU
           a.lseek == SYS__llseek &&
#else
           a.lseek == SYS_lseek &&
#endif
#ifdef SYS_poll
           a.poll == SYS_poll &&
#else
           a.poll == SYS_ppoll &&
#endif
           a.exitGroup == SYS_exit_group && a.exit == SYS_exit && a.restartSyscall == SYS_restart_syscall &&
           a.writev == SYS_writev && a.rtSigprocmask == SYS_rt_sigprocmask && a.getpid == SYS_getpid &&
           a.gettid == SYS_gettid && a.tgkill == SYS_tgkill && a.sigUnblock == SIG_UNBLOCK &&
           sigAbrt == SIGABRT;
}
static_assert(comeNellaLibreriaC(TASTIERA_DESCRITTA), "the C library's numbers for the calls");
static_assert(TASTIERA_DESCRITTA.altoPrima ? __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
                                           : __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the description's byte order is this build's");
#else
constexpr const Architettura* questa = nullptr;
#endif

const Architettura* diQuestaArchitettura() { return questa; }

}  // namespace recinto

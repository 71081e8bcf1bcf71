// The system-call filter's decisions, without a kernel: the program Recinto.cpp
// composes for each architecture is run here by a small interpreter of
// classic BPF, which checks it as the kernel does when the filter is set,
// over calls made that architecture's way and others'. What a call must
// come to is written here from the kernel's own headers, not taken from the
// program: the numbers, the architectures' names and the actions.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "NumeriDelKernel.h"
#include "Processo.h"  // recintoAtteso()
#include "Recinto.h"

// The kernel's own headers for the filter, and x86's for amd64's, i386's and
// the generic numbers, which only an x86 machine has; the other
// architectures' numbers come from musl's headers (NumeriDelKernel.h).
#if (defined(__x86_64__) || defined(__i386__)) && __has_include(<linux/filter.h>) && \
    __has_include(<linux/seccomp.h>) && __has_include(<linux/audit.h>)
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#define CON_INTESTAZIONI_DEL_KERNEL 1
#endif

namespace {

#ifdef CON_INTESTAZIONI_DEL_KERNEL

static_assert(sizeof(recinto::Istruzione) == sizeof(sock_filter) &&
                  offsetof(recinto::Istruzione, codice) == offsetof(sock_filter, code) &&
                  offsetof(recinto::Istruzione, seVero) == offsetof(sock_filter, jt) &&
                  offsetof(recinto::Istruzione, seFalso) == offsetof(sock_filter, jf) &&
                  offsetof(recinto::Istruzione, k) == offsetof(sock_filter, k),
              "an instruction is the kernel's struct sock_filter");
static_assert(offsetof(seccomp_data, nr) == recinto::posizioneNumero &&
                  offsetof(seccomp_data, arch) == recinto::posizioneArchitettura &&
                  offsetof(seccomp_data, args) == recinto::posizioneArgomenti,
              "the filter reads the kernel's struct seccomp_data");

constexpr std::uint32_t consentita = SECCOMP_RET_ALLOW;
constexpr std::uint32_t rifiutata = SECCOMP_RET_ERRNO | EPERM;

// What an architecture's kernel hands its filter for a call: struct
// seccomp_data, every field in that architecture's byte order, which its
// audit value tells (little-endian where it has __AUDIT_ARCH_LE).
struct Dati {
    unsigned char byte[sizeof(seccomp_data)] = {};
    bool piccolo = true;

    Dati(std::uint32_t auditDelKernel, std::uint32_t numero, std::uint32_t audit,
         const std::vector<std::uint64_t>& argomenti)
        : piccolo((auditDelKernel & __AUDIT_ARCH_LE) != 0) {
        metti(offsetof(seccomp_data, nr), 4, numero);
        metti(offsetof(seccomp_data, arch), 4, audit);
        metti(offsetof(seccomp_data, instruction_pointer), 8, 0x401000);
        for (std::size_t i = 0; i < argomenti.size() && i < 6; ++i) {
            metti(offsetof(seccomp_data, args) + 8 * i, 8, argomenti[i]);
        }
    }
    // The `n` bytes at `da` as the kernel reads them.
    std::uint64_t leggi(std::size_t da, std::size_t n) const {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) {
            v |= std::uint64_t{byte[da + (piccolo ? i : n - 1 - i)]} << (8 * i);
        }
        return v;
    }

private:
    void metti(std::size_t da, std::size_t n, std::uint64_t v) {
        for (std::size_t i = 0; i < n; ++i) {
            byte[da + (piccolo ? i : n - 1 - i)] = static_cast<unsigned char>(v >> (8 * i));
        }
    }
};

// The program's answer to `dati` and how many instructions it ran to give
// it, or a failure where the kernel would have refused to set the program,
// or where it uses an instruction this interpreter does not know (none that
// the kernel would take differently).
::testing::AssertionResult esegui(const std::vector<recinto::Istruzione>& programma, const Dati& dati,
                                  std::uint32_t& risposta, std::size_t& passi) {
    if (programma.empty() || programma.size() > BPF_MAXINSNS) {
        return ::testing::AssertionFailure() << "a program of " << programma.size() << " instructions";
    }
    std::uint32_t a = 0;
    passi = 0;
    for (std::size_t pc = 0; pc < programma.size(); ++pc) {
        const recinto::Istruzione& i = programma[pc];
        ++passi;
        bool vero = false;  // a jump's test
        switch (i.codice) {
            case BPF_LD | BPF_W | BPF_ABS:
                if (i.k % 4 != 0 || i.k + 4 > sizeof dati.byte) {
                    return ::testing::AssertionFailure() << "a load at " << i.k << ", instruction " << pc;
                }
                a = static_cast<std::uint32_t>(dati.leggi(i.k, 4));
                continue;
            case BPF_RET | BPF_K: risposta = i.k; return ::testing::AssertionSuccess();
            case BPF_JMP | BPF_JEQ | BPF_K: vero = a == i.k; break;
            case BPF_JMP | BPF_JGE | BPF_K: vero = a >= i.k; break;
            case BPF_JMP | BPF_JGT | BPF_K: vero = a > i.k; break;
            case BPF_JMP | BPF_JSET | BPF_K: vero = (a & i.k) != 0; break;
            default: return ::testing::AssertionFailure() << "instruction " << pc << " has code " << i.codice;
        }
        const std::size_t salto = vero ? i.seVero : i.seFalso;
        if (pc + salto + 1 >= programma.size()) {
            return ::testing::AssertionFailure() << "a jump past the end at " << pc;
        }
        pc += salto;
    }
    return ::testing::AssertionFailure() << "the program runs off its end";
}

// An architecture's filter, and what the kernel's headers say of it.
struct Caso {
    const char* debian;  // Debian's names of the architectures it is, one a word
    const recinto::Architettura* descrizione;
    std::uint32_t audit;
    const NumeriDelKernel* numeri;  // null where this machine has no header for them
};

// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for
void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.descrizione->nome; }

// Every architecture of packaging/architetture.
const Caso casi[] = {
    {"amd64", &recinto::amd64, AUDIT_ARCH_X86_64, &numeriAmd64},
    {"i386", &recinto::i386, AUDIT_ARCH_I386, &numeriI386},
    {"arm64", &recinto::arm64, AUDIT_ARCH_AARCH64, &numeriGenerici},
    {"riscv64", &recinto::riscv64, AUDIT_ARCH_RISCV64, &numeriGenerici},
    {"armel armhf", &recinto::arm, AUDIT_ARCH_ARM, &numeriArm},
    {"ppc64el", &recinto::ppc64el, AUDIT_ARCH_PPC64LE, &numeriPpc64el},
    {"s390x", &recinto::s390x, AUDIT_ARCH_S390X, &numeriS390x},
    {"mipsel", &recinto::mipsel, AUDIT_ARCH_MIPSEL, &numeriMipsel},
    {"mips64el", &recinto::mips64el, AUDIT_ARCH_MIPSEL64, &numeriMips64el},
};

// The table holds exactly the architectures a release ships.
TEST(Rilascio, OgniArchitettura) {
    std::ifstream elenco(ARCHITETTURE);
    ASSERT_TRUE(elenco) << ARCHITETTURE;
    std::set<std::string> delRilascio;
    for (std::string riga; std::getline(elenco, riga);) {
        std::istringstream parole(riga);
        std::string nome;
        if (parole >> nome && nome[0] != '#') {
            delRilascio.insert(nome);
        }
    }
    std::set<std::string> descritte;
    for (const Caso& c : casi) {
        std::istringstream parole(c.debian);
        for (std::string nome; parole >> nome;) {
            EXPECT_TRUE(descritte.insert(nome).second) << nome << " twice";
        }
    }
    EXPECT_EQ(descritte, delRilascio);
}

// The architectures whose numbers this machine's headers give.
std::vector<Caso> conNumeri() {
    std::vector<Caso> v;
    for (const Caso& c : casi) {
        if (c.numeri != nullptr) {
            v.push_back(c);
        }
    }
    return v;
}

// The numbers of the twelve calls the filter lets through, as the kernel's
// headers give them.
std::set<std::uint32_t> ammesseDa(const NumeriDelKernel& k) {
    return {k.read,           k.write,  k.lseek,         k.poll,   k.exitGroup, k.exit,
            k.restartSyscall, k.writev, k.rtSigprocmask, k.getpid, k.gettid,    k.tgkill};
}

// The process the filters below are composed for.
constexpr std::uint32_t processo = 4242;

class Filtro : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override {
        recinto::Istruzione filtro[recinto::lunghezzaMassima];
        const std::size_t n = recinto::componi(*GetParam().descrizione, processo, filtro);
        ASSERT_LE(n, recinto::lunghezzaMassima);
        programma_.assign(filtro, filtro + n);
    }

    // The filter's answer to call `numero` with `argomenti`, made as `audit`
    // names it, on this architecture's kernel; the instructions it ran to
    // give it are left in `passi`.
    std::uint32_t risposta(std::uint32_t audit, std::uint32_t numero,
                           const std::vector<std::uint64_t>& argomenti = {}) {
        std::uint32_t r = 0;
        EXPECT_TRUE(esegui(programma_, Dati(GetParam().audit, numero, audit, argomenti), r, passi))
            << "call " << numero;
        return r;
    }
    std::uint32_t risposta(std::uint32_t numero, const std::vector<std::uint64_t>& argomenti = {}) {
        return risposta(GetParam().audit, numero, argomenti);
    }

    std::size_t passi = 0;

private:
    std::vector<recinto::Istruzione> programma_;
};

// The description's numbers are the kernel's for this architecture.
TEST_P(Filtro, NumeriDelKernel) {
    const Caso& c = GetParam();
    const NumeriDelKernel& k = *c.numeri;
    const recinto::Architettura& d = *c.descrizione;
    EXPECT_EQ(d.audit, c.audit);
    EXPECT_EQ(d.read, k.read);
    EXPECT_EQ(d.write, k.write);
    EXPECT_EQ(d.lseek, k.lseek);
    EXPECT_EQ(d.poll, k.poll);
    EXPECT_EQ(d.exitGroup, k.exitGroup);
    EXPECT_EQ(d.exit, k.exit);
    EXPECT_EQ(d.restartSyscall, k.restartSyscall);
    EXPECT_EQ(d.writev, k.writev);
    EXPECT_EQ(d.rtSigprocmask, k.rtSigprocmask);
    EXPECT_EQ(d.getpid, k.getpid);
    EXPECT_EQ(d.gettid, k.gettid);
    EXPECT_EQ(d.tgkill, k.tgkill);
    EXPECT_EQ(d.sigUnblock, k.sigUnblock);
    EXPECT_EQ(recinto::sigAbrt, std::uint32_t{SIGABRT});
}

// Reading standard input, moving its offset and writing standard output go
// through, with any other arguments; so do waiting and exiting, whatever
// their arguments. The same calls on another descriptor do not, nor where
// the descriptor's high half is set (the kernel would read it as fd 0 or 1).
TEST_P(Filtro, DescrittoriDelProgramma) {
    const NumeriDelKernel& k = *GetParam().numeri;
    const std::uint64_t alto = std::uint64_t{1} << 32U;
    const struct {
        std::uint32_t numero;
        std::uint64_t proprio;
    } suDescrittore[] = {{k.read, 0}, {k.write, 1}, {k.lseek, 0}};
    for (const auto& s : suDescrittore) {
        SCOPED_TRACE("call " + std::to_string(s.numero));
        EXPECT_EQ(risposta(s.numero, {s.proprio, 0x7ffd1000, 65536}), consentita);
        EXPECT_EQ(risposta(s.numero, {s.proprio, 0, 0, 0xffffffff, 3, 9}), consentita);
        for (const std::uint64_t altro :
             {s.proprio ^ 1U, std::uint64_t{2}, std::uint64_t{3}, std::uint64_t{255},
              std::uint64_t{0xffffffff}, alto | s.proprio, ~std::uint64_t{0}}) {
            EXPECT_EQ(risposta(s.numero, {altro, 0x7ffd1000, 1}), rifiutata) << "descriptor " << altro;
        }
    }
    for (const std::uint32_t numero : {k.poll, k.exitGroup, k.exit, k.restartSyscall}) {
        EXPECT_EQ(risposta(numero), consentita) << "call " << numero;
        EXPECT_EQ(risposta(numero, {5, 0x7ffd1000, ~std::uint64_t{0}, 1, 2, 3}), consentita)
            << "call " << numero;
    }
}

// A failed check of the C library's (a smashed stack) still says so and ends
// by SIGABRT: its message may go to standard error alone, SIGABRT be
// unblocked, the process and thread ids be read, and SIGABRT alone be sent,
// to the process's own thread alone. Anything else of those calls is
// refused.
TEST_P(Filtro, FineSuUnControlloFallito) {
    const NumeriDelKernel& k = *GetParam().numeri;
    const std::uint64_t alto = std::uint64_t{1} << 32U;
    EXPECT_EQ(risposta(k.writev, {2, 0x7ffd1000, 3}), consentita);
    for (const std::uint64_t altro : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{3}, alto | 2U}) {
        EXPECT_EQ(risposta(k.writev, {altro, 0x7ffd1000, 3}), rifiutata) << "descriptor " << altro;
    }
    EXPECT_EQ(risposta(k.rtSigprocmask, {k.sigUnblock, 0x7ffd1000, 0, 8}), consentita);
    for (const std::uint64_t come :
         {std::uint64_t{k.sigBlock}, std::uint64_t{k.sigSetmask}, alto | k.sigUnblock}) {
        EXPECT_EQ(risposta(k.rtSigprocmask, {come, 0x7ffd1000, 0, 8}), rifiutata) << "how " << come;
    }
    for (const std::uint32_t numero : {k.getpid, k.gettid}) {
        EXPECT_EQ(risposta(numero), consentita) << "call " << numero;
    }
    EXPECT_EQ(risposta(k.tgkill, {processo, processo, SIGABRT}), consentita);
    const struct {
        std::uint64_t processo, filo, segnale;
    } altriSegnali[] = {
        {processo, processo, SIGKILL},
        {processo, processo, SIGTERM},
        {processo, processo, 0},
        {processo, processo, alto | SIGABRT},
        {processo + 1, processo + 1, SIGABRT},
        {1, 1, SIGABRT},
        {processo, processo + 1, SIGABRT},
        {processo + 1, processo, SIGABRT},
        {alto | processo, processo, SIGABRT},
        {processo, alto | processo, SIGABRT},
        {0, 0, SIGABRT},
    };
    for (const auto& s : altriSegnali) {
        EXPECT_EQ(risposta(k.tgkill, {s.processo, s.filo, s.segnale}), rifiutata)
            << "tgkill(" << s.processo << ", " << s.filo << ", " << s.segnale << ")";
    }
}

// Every other number is refused, those the program must never make first of
// all, and the numbers far past the kernel's.
TEST_P(Filtro, OgniAltraChiamataRifiutata) {
    const NumeriDelKernel& k = *GetParam().numeri;
    const std::set<std::uint32_t> ammesse = ammesseDa(k);
    for (const std::uint32_t numero : k.vietate) {
        ASSERT_EQ(ammesse.count(numero), 0U) << numero;
        EXPECT_EQ(risposta(numero, {0, 1, 0}), rifiutata) << "call " << numero;
    }
    // The first 1024, and those around the allowed ones where an ABI's
    // numbers start high (MIPS: o32's at 4000, n64's at 5000, n32's at 6000).
    std::vector<std::uint32_t> numeri;
    for (std::uint32_t n = 0; n < 1024; ++n) {
        numeri.push_back(n);
    }
    const std::uint32_t primo = *ammesse.begin();
    const std::uint32_t ultimo = *ammesse.rbegin();
    for (std::uint32_t n = primo < 2048 ? 1024 : primo - 1024; n < ultimo + 1024; ++n) {
        numeri.push_back(n);
    }
    for (const std::uint32_t n : {0x3fffffffU, 0x80000000U, 0xfffffffeU, 0xffffffffU}) {
        numeri.push_back(n);
    }
    for (const std::uint32_t numero : numeri) {
        if (ammesse.count(numero) == 0) {
            EXPECT_EQ(risposta(numero, {0, 1, 0}), rifiutata) << "call " << numero;
            EXPECT_EQ(risposta(numero, {1, 0, 0}), rifiutata) << "call " << numero;
        }
    }
}

// How far the filter goes for each call, which is what the kernel pays for
// every number as the filter is set, to learn which calls it always allows.
// A number past the largest allowed one is refused at the fifth
// instruction: the architecture's load and comparison, the number's load,
// one comparison and the refusal. A call made another way, at the third.
// Any other call is decided within the four before the refusal, one
// comparison for each of the twelve allowed calls, four instructions for
// each argument checked (three at the most) and the return: 29, the path of
// tgkill allowed.
TEST_P(Filtro, PercorsiBrevi) {
    const NumeriDelKernel& k = *GetParam().numeri;
    const std::set<std::uint32_t> ammesse = ammesseDa(k);
    constexpr std::size_t breve = 5;
    constexpr std::size_t lungo = 4 + 12 + 4 * 3 + 1;
    const std::uint32_t ultimo = *ammesse.rbegin();
    for (std::uint32_t numero = 0; numero < ultimo + 1024; ++numero) {
        risposta(numero, {processo, processo, SIGABRT});
        if (numero > ultimo) {
            EXPECT_LE(passi, breve) << "call " << numero << " past the largest allowed one, " << ultimo;
        } else {
            EXPECT_LE(passi, lungo) << "call " << numero;
        }
    }
    for (const std::uint32_t numero : {0x3fffffffU, 0x40000000U, 0x80000000U, 0xffffffffU}) {
        risposta(numero);
        EXPECT_LE(passi, breve) << "call " << numero;
    }
    EXPECT_EQ(risposta(AUDIT_ARCH_X86_64 & ~__AUDIT_ARCH_64BIT, k.read), rifiutata);
    EXPECT_LE(passi, 3U) << "a call made another way";
    EXPECT_EQ(risposta(k.tgkill, {processo, processo, SIGABRT}), consentita);
    EXPECT_EQ(passi, lungo) << "tgkill allowed";
}

// A call made another architecture's way is refused, its own numbers too:
// each architecture's audit value against the other's filter, and some that
// no filter here knows.
TEST_P(Filtro, AltreArchitetture) {
    const Caso& c = GetParam();
    const NumeriDelKernel& k = *c.numeri;
    // The second ways in among them: o32 and n32 on a 64-bit MIPS kernel,
    // 31-bit programs on s390x, 32-bit ones on ppc64 and riscv64.
    for (const std::uint32_t audit :
         {std::uint32_t{AUDIT_ARCH_X86_64}, std::uint32_t{AUDIT_ARCH_I386}, std::uint32_t{AUDIT_ARCH_AARCH64},
          std::uint32_t{AUDIT_ARCH_ARM}, std::uint32_t{AUDIT_ARCH_PPC64LE}, std::uint32_t{AUDIT_ARCH_PPC64},
          std::uint32_t{AUDIT_ARCH_PPC}, std::uint32_t{AUDIT_ARCH_S390X}, std::uint32_t{AUDIT_ARCH_S390},
          std::uint32_t{AUDIT_ARCH_MIPSEL}, std::uint32_t{AUDIT_ARCH_MIPSEL64},
          std::uint32_t{AUDIT_ARCH_MIPSEL64N32}, std::uint32_t{AUDIT_ARCH_RISCV64},
          std::uint32_t{AUDIT_ARCH_RISCV32}, std::uint32_t{AUDIT_ARCH_X86_64 & ~__AUDIT_ARCH_64BIT}, 0U,
          0xffffffffU}) {
        if (audit == c.audit) {
            continue;
        }
        for (const std::uint32_t numero : {k.read, k.write, k.exitGroup, k.restartSyscall, k.poll}) {
            EXPECT_EQ(risposta(audit, numero, {numero == k.write ? 1U : 0U}), rifiutata)
                << "architecture " << std::hex << audit << std::dec << ", call " << numero;
        }
    }
}

// On amd64 x32's numbers, the same calls with bit 30 set, are refused, and
// so is any number at or past that bit.
TEST(FiltroAmd64, NumeriX32) {
    recinto::Istruzione filtro[recinto::lunghezzaMassima];
    const std::vector<recinto::Istruzione> programma(
        filtro, filtro + recinto::componi(recinto::amd64, processo, filtro));
    for (const std::uint32_t numero : {0U, 1U, 7U, 8U, 60U, 219U, 231U, 39U, 59U, 0x3fffffffU}) {
        for (const std::uint32_t bit : {0x40000000U, 0x40000000U | 0x80000000U}) {
            const Dati dati(AUDIT_ARCH_X86_64, numero | bit, AUDIT_ARCH_X86_64, {numero == 1U ? 1U : 0U});
            std::uint32_t r = 0;
            std::size_t passi = 0;
            ASSERT_TRUE(esegui(programma, dati, r, passi));
            EXPECT_EQ(r, rifiutata) << std::hex << (numero | bit);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Architetture, Filtro, ::testing::ValuesIn(conNumeri()),
                         [](const auto& info) { return std::string(info.param.descrizione->nome); });
#endif

// The program built here takes the filter of its own architecture exactly
// where the tests expect it to shut itself in.
TEST(Recinto, QuestaArchitettura) {
    const recinto::Architettura* questa = recinto::diQuestaArchitettura();
    if (!recintoAtteso()) {
        GTEST_SKIP() << "this build is not to shut the program in";
    }
    ASSERT_NE(questa, nullptr);
#if defined(__aarch64__)
    EXPECT_EQ(questa, &recinto::arm64);
#elif defined(__arm__)
    EXPECT_EQ(questa, &recinto::arm);
#elif defined(__powerpc64__)
    EXPECT_EQ(questa, &recinto::ppc64el);
#elif defined(__s390x__)
    EXPECT_EQ(questa, &recinto::s390x);
#elif defined(__riscv)
    EXPECT_EQ(questa, &recinto::riscv64);
#elif defined(__mips__)
    EXPECT_EQ(questa, sizeof(void*) == 8 ? &recinto::mips64el : &recinto::mipsel);
#else
    EXPECT_EQ(questa, sizeof(void*) == 8 ? &recinto::amd64 : &recinto::i386);
#endif
}

}  // namespace

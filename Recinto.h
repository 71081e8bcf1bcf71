// The fence: the system-call filter the system's console shuts the program in
// with on Linux (Console.cpp). The kernel runs it on every call from then on;
// it is kept here as data, one description for each architecture that has
// one, so that the tests can run the very program the kernel runs, for every
// architecture on any machine.
#pragma once

#include <cstddef>
#include <cstdint>

// A program built to be checked by a sanitizer: its runtime makes calls of its
// own from inside the program (memory, reports), which the filter would refuse.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__SANITIZE_HWADDRESS__)
#define TASTIERA_SANITIZZATORE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||   \
    __has_feature(memory_sanitizer) || __has_feature(hwaddress_sanitizer) || \
    __has_feature(undefined_behavior_sanitizer)
#define TASTIERA_SANITIZZATORE 1
#endif
#endif

// The description below of the architecture this program is built for, on
// Linux, where there is one: each architecture a release ships, whose filter
// has run on its own kernel. Add another only with a test run there.
#if !defined(__linux__)
#elif defined(__x86_64__) && !defined(__ILP32__)
#define TASTIERA_DESCRITTA amd64
#elif defined(__i386__)
#define TASTIERA_DESCRITTA i386
#elif defined(__arm__) && defined(__ARM_EABI__)
#define TASTIERA_DESCRITTA arm  // armhf and armel
#elif defined(__powerpc64__) && defined(__LITTLE_ENDIAN__)
#define TASTIERA_DESCRITTA ppc64el
#elif defined(__aarch64__) && !defined(__ILP32__)
#define TASTIERA_DESCRITTA arm64
#elif defined(__riscv) && __riscv_xlen == 64
#define TASTIERA_DESCRITTA riscv64
#elif defined(__s390x__)
#define TASTIERA_DESCRITTA s390x
#elif defined(__mips__) && defined(__MIPSEL__) && defined(_MIPS_SIM) && _MIPS_SIM == _ABIO32
#define TASTIERA_DESCRITTA mipsel
#elif defined(__mips__) && defined(__MIPSEL__) && defined(_MIPS_SIM) && _MIPS_SIM == _ABI64
#define TASTIERA_DESCRITTA mips64el
#endif

// Where there is one, the system's console shuts the program in. Off under a
// sanitizer, which the compiler tells, and where a tool the program cannot
// see must make calls of its own from inside it (coverage counts, valgrind):
// TASTIERA_SENZA_RECINTO.
#if defined(TASTIERA_DESCRITTA) && !defined(TASTIERA_SENZA_RECINTO) && !defined(TASTIERA_SANITIZZATORE)
#define TASTIERA_RECINTO 1
#endif

namespace recinto {

// One instruction of a classic BPF program (struct sock_filter).
struct Istruzione {
    std::uint16_t codice;
    std::uint8_t seVero;
    std::uint8_t seFalso;
    std::uint32_t k;
};

// What the filter sees of a call (struct seccomp_data): words in the
// architecture's own byte order.
constexpr std::uint32_t posizioneNumero = 0;
constexpr std::uint32_t posizioneArchitettura = 4;
constexpr std::uint32_t posizioneArgomenti = 16;  // six 64-bit arguments

constexpr std::uint32_t consenti = 0x7fff0000U;      // SECCOMP_RET_ALLOW
constexpr std::uint32_t rifiuta = 0x00050000U | 1U;  // SECCOMP_RET_ERRNO with EPERM

// One architecture's calls, as the kernel numbers them for its own calling
// convention, and how the kernel names that convention to the filter.
struct Architettura {
    const char* nome;
    std::uint32_t audit;  // AUDIT_ARCH_*: seccomp_data.arch of a call made this way
    std::uint32_t read;
    std::uint32_t write;
    std::uint32_t lseek;  // _llseek where offsets are 32 bits wide
    std::uint32_t poll;   // ppoll where there is no poll
    std::uint32_t exitGroup;
    std::uint32_t exit;
    std::uint32_t restartSyscall;
    // The C library's way to end on a failed check (a smashed stack): its
    // message to standard error, then SIGABRT sent to itself.
    std::uint32_t writev;
    std::uint32_t rtSigprocmask;
    std::uint32_t getpid;
    std::uint32_t gettid;
    std::uint32_t tgkill;
    std::uint32_t sigUnblock;  // SIG_UNBLOCK, rt_sigprocmask's first argument
    // Big-endian: a 64-bit argument's high half comes first (s390x).
    bool altoPrima = false;
};

inline constexpr Architettura amd64{"amd64", 0xc000003eU, 0, 1, 8, 7, 231, 60, 219, 20, 14, 39, 186, 234, 1};
inline constexpr Architettura i386{"i386", 0x40000003U, 3, 4, 140, 168, 252, 1, 0, 146, 175, 20, 224, 270, 1};
inline constexpr Architettura arm{"arm", 0x40000028U, 3, 4, 140, 168, 248, 1, 0, 146, 175, 20, 224, 268, 1};
inline constexpr Architettura ppc64el{"ppc64el", 0xc0000015U, 3,   4,  19,  167, 234, 1,
                                      0,         146,         174, 20, 207, 250, 1};
// The kernel's generic numbers, arm64's and riscv64's alike.
constexpr Architettura generica(const char* nome, std::uint32_t audit) {
    return {nome, audit, 63, 64, 62, 73, 94, 93, 128, 66, 135, 172, 178, 131, 1};
}
inline constexpr Architettura arm64 = generica("arm64", 0xc00000b7U);
inline constexpr Architettura riscv64 = generica("riscv64", 0xc00000f3U);
inline constexpr Architettura s390x{"s390x", 0x80000016U, 3,   4,  19,  168, 248, 1,
                                    7,       146,         175, 20, 236, 241, 1,   true};
// MIPS: o32's numbers start at 4000, n64's at 5000 (n32's at 6000), and
// SIG_UNBLOCK is 2.
inline constexpr Architettura mipsel{"mipsel", 0x40000008U, 4003, 4004, 4140, 4188, 4246, 4001,
                                     4253,     4146,        4195, 4020, 4222, 4266, 2};
inline constexpr Architettura mips64el{"mips64el", 0xc0000008U, 5000, 5001, 5008, 5007, 5205, 5058,
                                       5213,       5019,        5014, 5038, 5178, 5225, 2};

constexpr std::uint32_t sigAbrt = 6;  // SIGABRT, the same on every Linux

constexpr std::size_t lunghezzaMassima = 72;

// The filter for `a`, for the process `processo`, in `filtro`; returns its
// length. The one list of the calls the program is allowed, which the other
// comments point to: it lets through, made this architecture's way, exactly what the
// console and the C library's exit do: read standard input and move its
// offset, write standard output, wait (poll), exit, and take a wait up
// again after the terminal stopped and continued the program
// (restart_syscall, the kernel's own); and what the C library does to end
// the program when a check fails, so that it still says why and ends by
// SIGABRT: write its message to standard error (writev), unblock SIGABRT,
// learn its own process and thread and send SIGABRT to that thread of that
// process alone (a single thread, whose id is the process's). Every other
// call, the same calls with any other descriptor, signal or target, and any
// call made another way (another architecture's or ABI's) are refused with
// EPERM.
std::size_t componi(const Architettura& a, std::uint32_t processo, Istruzione (&filtro)[lunghezzaMassima]);

// The description of the architecture this program is built for, or null
// where there is none.
const Architettura* diQuestaArchitettura();

}  // namespace recinto

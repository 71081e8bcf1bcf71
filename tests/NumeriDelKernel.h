// The system-call numbers of amd64, i386 and the generic ones (arm64's and
// riscv64's) as the kernel's own headers give them, and of 32-bit ARM,
// ppc64el, s390x and MIPS as musl's do, one unit each, since each header
// defines the same names.
#pragma once

#include <asm-generic/signal-defs.h>  // SIG_BLOCK and the like, where not the C library's

#include <cstdint>
#include <vector>

struct NumeriDelKernel {
    // lseek: _llseek on i386, ARM and o32; poll: ppoll on arm64 and riscv64
    std::uint32_t read, write, lseek, poll, exitGroup, exit, restartSyscall;
    // The C library's end on a failed check: a message, then SIGABRT to itself.
    std::uint32_t writev, rtSigprocmask, getpid, gettid, tgkill;
    // rt_sigprocmask's first argument: SIG_BLOCK, SIG_UNBLOCK, SIG_SETMASK.
    std::uint32_t sigBlock, sigUnblock, sigSetmask;
    // Calls the program never makes: running, opening, connecting, mapping,
    // signalling others, tracing, changing its own rights or filter, and the
    // other ways of reading, writing and waiting.
    std::vector<std::uint32_t> vietate;
};

// The allowed calls' numbers in the order above, as the kernel header
// included before it defines them; lseek and poll by the names given.
#define NUMERI_AMMESSI(lseek, poll)                                                                    \
    __NR_read, __NR_write, lseek, poll, __NR_exit_group, __NR_exit, __NR_restart_syscall, __NR_writev, \
        __NR_rt_sigprocmask, __NR_getpid, __NR_gettid, __NR_tgkill

// SIG_BLOCK, SIG_UNBLOCK and SIG_SETMASK as the kernel has them on every
// architecture here but MIPS.
#define MODI_GENERICI SIG_BLOCK, SIG_UNBLOCK, SIG_SETMASK
// MIPS's own, as musl's bits/signal.h for it and the kernel's asm/signal.h
// have them.
#define MODI_MIPS 1, 2, 3

// The calls every architecture here must refuse, by the same names.
#define NUMERI_VIETATI_COMUNI                                                                        \
    __NR_execve, __NR_execveat, __NR_openat, __NR_socket, __NR_connect, __NR_getppid, __NR_mprotect, \
        __NR_kill, __NR_tkill, __NR_rt_sigaction, __NR_rt_tgsigqueueinfo, __NR_ptrace, __NR_prctl,   \
        __NR_seccomp, __NR_clone, __NR_ioctl, __NR_pread64, __NR_readv, __NR_pwritev

extern const NumeriDelKernel numeriAmd64;
extern const NumeriDelKernel numeriI386;
extern const NumeriDelKernel numeriGenerici;  // arm64's and riscv64's
// The units of musl's headers are built only where this machine has the
// header (configuring says which): declared weak, each is null elsewhere, so
// that test_recinto's table holds every architecture on any machine.
extern const NumeriDelKernel numeriArm __attribute__((weak));       // where TASTIERA_NUMERI_ARM
extern const NumeriDelKernel numeriPpc64el __attribute__((weak));   // where TASTIERA_NUMERI_PPC64EL
extern const NumeriDelKernel numeriS390x __attribute__((weak));     // where TASTIERA_NUMERI_S390X
extern const NumeriDelKernel numeriMipsel __attribute__((weak));    // where TASTIERA_NUMERI_MIPSEL
extern const NumeriDelKernel numeriMips64el __attribute__((weak));  // where TASTIERA_NUMERI_MIPS64EL

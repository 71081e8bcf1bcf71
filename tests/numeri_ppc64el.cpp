/*
 * Builds a constant table of ppc64el system call numbers at compile time, in a source file of its
 * own because musl's header for each architecture defines the same __NR_ names with different
 * values.
 */
#include "NumeriDelKernel.h"

// ppc64el's numbers as musl's header for it gives them, where this machine
// has it (tests/CMakeLists.txt looks).
#include <powerpc64le-linux-musl/bits/syscall.h>

// A const at namespace scope stays local to its file unless an extern declaration comes first.
// Each name must exist in the included header, or the build stops here.
const NumeriDelKernel numeriPpc64el{NUMERI_AMMESSI(__NR_lseek, __NR_poll),
                                    {__NR_execve,       __NR_execveat,
                                     __NR_open,         __NR_openat,
                                     __NR_socket,       __NR_socketcall,
                                     __NR_connect,      __NR_getppid,
                                     __NR_mmap,         __NR_mprotect,
                                     __NR_kill,         __NR_tkill,
                                     __NR_rt_sigaction, __NR_rt_tgsigqueueinfo,
                                     __NR_ptrace,       __NR_prctl,
                                     __NR_seccomp,      __NR_clone,
                                     __NR_fork,         __NR_ioctl,
                                     __NR_pread64,      __NR_readv,
                                     __NR_pwritev,      __NR_sigprocmask,
                                     __NR_ppoll}};

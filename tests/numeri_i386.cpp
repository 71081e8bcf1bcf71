#include "NumeriDelKernel.h"

#if defined(__x86_64__) || defined(__i386__)
#include <asm/unistd_32.h>

const NumeriDelKernel numeriI386{NUMERI_AMMESSI(__NR__llseek, __NR_poll),
                                 {__NR_execve,       __NR_execveat,
                                  __NR_open,         __NR_openat,
                                  __NR_socketcall,   __NR_socket,
                                  __NR_getppid,      __NR_mmap,
                                  __NR_mmap2,        __NR_mprotect,
                                  __NR_kill,         __NR_tkill,
                                  __NR_rt_sigaction, __NR_rt_tgsigqueueinfo,
                                  __NR_ptrace,       __NR_prctl,
                                  __NR_seccomp,      __NR_clone,
                                  __NR_fork,         __NR_ioctl,
                                  __NR_lseek,        __NR_readv,
                                  __NR_pwritev,      __NR_sigprocmask,
                                  __NR_ppoll}};
#endif

#include "NumeriDelKernel.h"

// arm64's numbers are the generic ones. lseek and mmap by their 64-bit names,
// whatever the machine building the tests; ppoll for poll, which arm64 lacks.
#if defined(__x86_64__) || defined(__i386__)
#include <asm-generic/unistd.h>

const NumeriDelKernel numeriArm64{NUMERI_AMMESSI(__NR3264_lseek, __NR_ppoll),
                                  {__NR_execve,
                                   __NR_execveat,
                                   __NR_openat,
                                   __NR_open_tree,
                                   __NR_socket,
                                   __NR_connect,
                                   __NR_getppid,
                                   __NR3264_mmap,
                                   __NR_mprotect,
                                   __NR_kill,
                                   __NR_tkill,
                                   __NR_rt_sigaction,
                                   __NR_rt_tgsigqueueinfo,
                                   __NR_ptrace,
                                   __NR_prctl,
                                   __NR_seccomp,
                                   __NR_clone,
                                   __NR_ioctl,
                                   __NR_pread64,
                                   __NR_readv,
                                   __NR_pwritev,
                                   __NR_pselect6}};
#endif

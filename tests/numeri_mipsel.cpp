#include "NumeriDelKernel.h"

// MIPS o32's numbers (mipsel's) as musl's header for it gives them, where
// this machine has it (tests/CMakeLists.txt looks); MIPS's SIG_BLOCK,
// SIG_UNBLOCK and SIG_SETMASK are 1, 2 and 3, as musl's bits/signal.h for
// it and the kernel's asm/signal.h have them.
#include <mipsel-linux-musl/bits/syscall.h>

const NumeriDelKernel numeriMipsel{NUMERI_AMMESSI(__NR__llseek, __NR_poll),
                                   1,
                                   2,
                                   3,
                                   {NUMERI_VIETATI_COMUNI, __NR_open, __NR_socketcall, __NR_mmap, __NR_mmap2,
                                    __NR_fork, __NR_lseek, __NR_sigprocmask, __NR_ppoll}};

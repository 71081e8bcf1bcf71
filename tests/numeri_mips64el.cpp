#include "NumeriDelKernel.h"

// MIPS n64's numbers (mips64el's) as musl's header for it gives them, where
// this machine has it (tests/CMakeLists.txt looks); MIPS's SIG_BLOCK,
// SIG_UNBLOCK and SIG_SETMASK are 1, 2 and 3, as musl's bits/signal.h for
// it and the kernel's asm/signal.h have them.
#include <mips64el-linux-musl/bits/syscall.h>

const NumeriDelKernel numeriMips64el{NUMERI_AMMESSI(__NR_lseek, __NR_poll),
                                     1,
                                     2,
                                     3,
                                     {NUMERI_VIETATI_COMUNI, __NR_open, __NR_mmap, __NR_fork, __NR_ppoll}};

#include "NumeriDelKernel.h"

// MIPS o32's numbers (mipsel's) as musl's header for it gives them, where
// this machine has it (tests/CMakeLists.txt looks).
#include <mipsel-linux-musl/bits/syscall.h>

const NumeriDelKernel numeriMipsel{NUMERI_AMMESSI(__NR__llseek, __NR_poll),
                                   MODI_MIPS,
                                   {NUMERI_VIETATI_COMUNI, __NR_open, __NR_socketcall, __NR_mmap, __NR_mmap2,
                                    __NR_fork, __NR_lseek, __NR_sigprocmask, __NR_ppoll}};

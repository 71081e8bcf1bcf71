#include "NumeriDelKernel.h"

// MIPS n64's numbers (mips64el's) as musl's header for it gives them, where
// this machine has it (tests/CMakeLists.txt looks).
#include <mips64el-linux-musl/bits/syscall.h>

const NumeriDelKernel numeriMips64el{NUMERI_AMMESSI(__NR_lseek, __NR_poll),
                                     MODI_MIPS,
                                     {NUMERI_VIETATI_COMUNI, __NR_open, __NR_mmap, __NR_fork, __NR_ppoll}};

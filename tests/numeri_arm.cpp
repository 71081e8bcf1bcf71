#include "NumeriDelKernel.h"

// 32-bit ARM's numbers (EABI, armhf's and armel's alike) as musl's header for
// it gives them, where this machine has it (tests/CMakeLists.txt looks).
#include <arm-linux-musleabihf/bits/syscall.h>

const NumeriDelKernel numeriArm{
    NUMERI_AMMESSI(__NR__llseek, __NR_poll),
    MODI_GENERICI,
    {NUMERI_VIETATI_COMUNI, __NR_open, __NR_mmap2, __NR_fork, __NR_lseek, __NR_sigprocmask, __NR_ppoll}};

#include "NumeriDelKernel.h"

// s390x's numbers as musl's header for it gives them, where this machine has
// it (tests/CMakeLists.txt looks).
#include <s390x-linux-musl/bits/syscall.h>

const NumeriDelKernel numeriS390x{
    NUMERI_AMMESSI(__NR_lseek, __NR_poll),
    MODI_GENERICI,
    {NUMERI_VIETATI_COMUNI, __NR_open, __NR_socketcall, __NR_mmap, __NR_fork, __NR_sigprocmask, __NR_ppoll}};

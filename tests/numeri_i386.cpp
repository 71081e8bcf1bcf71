/*
 * Builds i386's call table, on amd64 builds too.
 */
#include "NumeriDelKernel.h"

#if defined(__x86_64__) || defined(__i386__)
#include <asm/unistd_32.h>

// _llseek fills the lseek slot, so plain lseek stands among the refused.
const NumeriDelKernel numeriI386{NUMERI_AMMESSI(__NR__llseek, __NR_poll),
                                 MODI_GENERICI,
                                 {NUMERI_VIETATI_COMUNI, __NR_open, __NR_socketcall, __NR_mmap, __NR_mmap2,
                                  __NR_fork, __NR_lseek, __NR_sigprocmask, __NR_ppoll}};
#endif

/*
 * Builds amd64's call table, on i386 builds too.
 */
#include "NumeriDelKernel.h"

#if defined(__x86_64__) || defined(__i386__)
#include <asm/unistd_64.h>

// The header's extern declaration gives this const external linkage.
const NumeriDelKernel numeriAmd64{NUMERI_AMMESSI(__NR_lseek, __NR_poll),
                                  MODI_GENERICI,
                                  {NUMERI_VIETATI_COMUNI, __NR_open, __NR_mmap, __NR_fork, __NR_ppoll}};
#endif

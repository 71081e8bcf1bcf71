#include "NumeriDelKernel.h"

// arm64's and riscv64's numbers are the kernel's generic ones. lseek and mmap
// by their 64-bit names, whatever the machine building the tests; ppoll for
// poll, which neither has.
#if defined(__x86_64__) || defined(__i386__)
#ifdef __i386__
// On a 32-bit build the header leaves out the calls whose time is 32 bits
// wide there, ppoll and pselect6 among them, which 64-bit kernels have.
#define __ARCH_WANT_TIME32_SYSCALLS  // NOLINT(bugprone-reserved-identifier): the header's own switch
#endif
#include <asm-generic/unistd.h>

const NumeriDelKernel numeriGenerici{NUMERI_AMMESSI(__NR3264_lseek, __NR_ppoll),
                                     MODI_GENERICI,
                                     {NUMERI_VIETATI_COMUNI, __NR_open_tree, __NR3264_mmap, __NR_pselect6}};
#endif

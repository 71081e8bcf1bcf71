#include "NumeriDelKernel.h"

// arm64's and riscv64's numbers are the kernel's generic ones. lseek and mmap
// by their 64-bit names, whatever the machine building the tests; ppoll for
// poll, which neither has.
#if defined(__x86_64__) || defined(__i386__)
#include <asm-generic/unistd.h>

const NumeriDelKernel numeriGenerici{NUMERI_AMMESSI(__NR3264_lseek, __NR_ppoll),
                                     MODI_GENERICI,
                                     {NUMERI_VIETATI_COMUNI, __NR_open_tree, __NR3264_mmap, __NR_pselect6}};
#endif

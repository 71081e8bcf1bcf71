#include "NumeriDelKernel.h"

// arm64's numbers are the generic ones. lseek and mmap by their 64-bit names,
// whatever the machine building the tests; ppoll for poll, which arm64 lacks.
#if defined(__x86_64__) || defined(__i386__)
#include <asm-generic/unistd.h>

const NumeriDelKernel numeriArm64{NUMERI_AMMESSI(__NR3264_lseek, __NR_ppoll),
                                  {NUMERI_VIETATI_COMUNI, __NR_open_tree, __NR3264_mmap, __NR_pselect6}};
#endif
